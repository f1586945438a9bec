/*
 * Wraps one OpenSSL digest context: the constructor allocates and starts it, add feeds bytes, and
 * digest finishes a copy. Once a step fails, m_failed stays set until restart succeeds, and digest
 * then returns an empty array.
 */
#include "upload/sha256.h"

#include <openssl/evp.h>

namespace kestrova {

void Sha256::ContextDeleter::operator()(evp_md_ctx_st* context) const {
    EVP_MD_CTX_free(context);
}

Sha256::Sha256() : m_context(EVP_MD_CTX_new()) {
    restart();
}

Sha256::~Sha256() = default;

void Sha256::restart() {
    // A context that could not be allocated counts as failed, so add and digest never touch a null
    // context.
    m_failed = !m_context || EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) != 1;
}

void Sha256::add(const char* data, qint64 size) {
    if (!m_failed && size > 0)
        m_failed = EVP_DigestUpdate(m_context.get(), data, static_cast<size_t>(size)) != 1;
}

QByteArray Sha256::digest() const {
    if (m_failed)
        return {};
    // Finished on a copy, so that bytes can still be added after a look at the digest so far.
    const std::unique_ptr<evp_md_ctx_st, ContextDeleter> copy(EVP_MD_CTX_new());
    QByteArray result(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (!copy || EVP_MD_CTX_copy_ex(copy.get(), m_context.get()) != 1 ||
        EVP_DigestFinal_ex(copy.get(), reinterpret_cast<unsigned char*>(result.data()), &length) !=
            1)
        return {};
    // The array starts at OpenSSL's largest digest size and is cut to the length reported, 32
    // bytes for SHA-256.
    result.truncate(static_cast<qsizetype>(length));
    return result;
}

} // namespace kestrova
