#pragma once

#include <functional>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace kestrova {

// The upload window's secret boxes (the password, a key file's remembered passphrase), kept in
// the desktop's keyring. Each box's entry is named by what the window's settings say when the
// window opens and when it closes, so that a server's password serves every window and
// kestrova-cli alike. Where the keyring cannot be reached, a secret is left to the settings file,
// sealed as before, and the user is told once per window.
class KeyringBoxes final : public QObject {
    Q_OBJECT

public:
    struct Box {
        QLineEdit* edit;
        std::function<QString()> key; // the entry's key for the settings in the window now
    };
    // What `save` leaves the settings file to do, and what the user must be told of it.
    using Saved = std::function<void(const QStringList& inKeyring, const QString& notice)>;

    KeyringBoxes(QList<Box> boxes, QObject* parent);

    // After the settings were loaded: the boxes named in `inKeyring` are filled from their entries
    // as they come, unless the user has typed into them first; a secret the settings hold sealed
    // is copied into the keyring.
    void load(const QStringList& inKeyring);
    // Writes each secret that is new or moved to its entry and removes the entry of a box the
    // user emptied; once the keyring has answered for every box, `saved` gets the boxes the
    // settings file marks as kept in the keyring (the others are sealed there).
    void save(Saved saved);

signals:
    // Something the user must know while the window is open: for its status line.
    void told(const QString& text);

private:
    enum class Held {
        Nothing,
        Settings, // sealed in the settings file, being copied into the keyring
        Refused,  // sealed in the settings file, which the keyring could not take
        Keyring,  // read from or written to the entry under `key`
        Unread,   // the settings file says the keyring holds it, but it could not be read
    };
    struct State {
        Held held = Held::Nothing;
        QString key;
        QString secret;
    };
    void readBox(int index);
    void copyBox(int index);
    void saveBox(int index);
    // A box's answer is in: once every box has one, the settings may be written.
    void answered(int index, bool inKeyring, const QString& notice = {});
    // The note that the keyring could not be reached, or nothing when it was told already.
    QString unreachableNote();

    QList<Box> m_boxes;
    QList<State> m_states;
    bool m_toldUnreachable = false;
    // Of a save under way.
    Saved m_saved;
    int m_waiting = 0;
    QStringList m_inKeyring;
    QStringList m_notices;
};

} // namespace kestrova
