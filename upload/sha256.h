#pragma once

#include <memory>
#include <QByteArray>

struct evp_md_ctx_st;

namespace kestrova {

// A running SHA-256 of bytes as they pass, through OpenSSL, which uses the processor's SHA
// instructions: hashing then costs far less than reading the file.
class Sha256 final {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const char* data, qint64 size);
    // The digest of the bytes added so far (32 bytes); empty when OpenSSL failed.
    QByteArray digest() const;
    // Forgets every byte added, as for a file sent again from its start.
    void restart();

private:
    struct ContextDeleter {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> m_context;
    bool m_failed = false;
};

} // namespace kestrova
