#include "uploadwindow/keyringboxes.h"

#include "storage/keyring.h"

#include <QLineEdit>

namespace kestrova {

KeyringBoxes::KeyringBoxes(QList<Box> boxes, QObject* parent)
    : QObject(parent), m_boxes(std::move(boxes)), m_states(m_boxes.size()) {}

QString KeyringBoxes::unreachableNote() {
    if (std::exchange(m_toldUnreachable, true))
        return {};
    return tr("The desktop's keyring could not be reached: the password is kept protected in "
              "Kestrova's settings.");
}

void KeyringBoxes::load(const QStringList& inKeyring) {
    for (int i = 0; i < m_boxes.size(); ++i) {
        QLineEdit* edit = m_boxes[i].edit;
        m_states[i] = {Held::Nothing, m_boxes[i].key(), {}};
        if (inKeyring.contains(edit->objectName()))
            readBox(i);
        else if (!edit->text().isEmpty())
            copyBox(i);
    }
}

void KeyringBoxes::readBox(int index) {
    m_states[index].held = Held::Unread;
    Keyring::read(m_states[index].key, this, [this, index](const Keyring::Answer& answer) {
        State& state = m_states[index];
        if (state.held != Held::Unread)
            return; // saved meanwhile
        if (answer.outcome == Keyring::Outcome::Done) {
            state = {Held::Keyring, state.key, answer.secret};
            if (QLineEdit* edit = m_boxes[index].edit; edit->text().isEmpty())
                edit->setText(answer.secret);
            return;
        }
        // A locked keyring that could not ask to be unlocked finds nothing either: the entry
        // stays named in the settings until the user types a password of their own.
        if (answer.outcome == Keyring::Outcome::Missing) {
            emit told(tr("The saved password was not found in the desktop's keyring. Unlock the "
                         "keyring and open this window again, or enter the password again."));
            return;
        }
        m_toldUnreachable = true;
        emit told(tr("The desktop's keyring could not be reached, so the saved password could not "
                     "be read. Unlock the keyring and open this window again, or enter the "
                     "password again: it is then kept protected in Kestrova's settings."));
    });
}

void KeyringBoxes::copyBox(int index) {
    // A secret the settings hold sealed (from an earlier version, or kept there when the keyring
    // could not be reached) is copied into the keyring at once: the settings let go of it at the
    // next save, and the user learns now whether they must keep it.
    const State held{Held::Settings, m_states[index].key, m_boxes[index].edit->text()};
    m_states[index] = held;
    Keyring::write(held.key, held.secret, this, [this, index, held](const Keyring::Answer& answer) {
        if (m_states[index].held != Held::Settings)
            return; // saved meanwhile
        if (answer.outcome != Keyring::Outcome::Unreachable) {
            m_states[index] = {Held::Keyring, held.key, held.secret};
            return;
        }
        m_states[index].held = Held::Refused;
        if (const QString note = unreachableNote(); !note.isEmpty())
            emit told(note);
    });
}

void KeyringBoxes::save(Saved saved) {
    m_saved = std::move(saved);
    m_waiting = int(m_boxes.size());
    m_inKeyring.clear();
    m_notices.clear();
    if (m_boxes.isEmpty())
        return std::exchange(m_saved, nullptr)({}, {});
    for (int i = 0; i < m_boxes.size(); ++i)
        saveBox(i);
}

void KeyringBoxes::saveBox(int index) {
    const QString secret = m_boxes[index].edit->text();
    const QString key = m_boxes[index].key();
    const State state = m_states[index];
    if (secret.isEmpty()) {
        // Nothing was read that the user could have emptied: the entry stays.
        if (state.held == Held::Unread)
            return answered(index, true);
        if (state.held != Held::Keyring)
            return answered(index, false);
        Keyring::remove(state.key, this, [this, index, state](const Keyring::Answer& answer) {
            m_states[index] = {};
            answered(index, false,
                     answer.outcome != Keyring::Outcome::Unreachable
                         ? QString()
                         : tr("The password could not be removed from the desktop's keyring, "
                              "which could not be reached. Remove the entry \"%1\" of Kestrova "
                              "with the desktop's password manager.")
                               .arg(state.key));
        });
        return;
    }
    // What is kept already, or what the keyring would not take when the window opened, is not
    // offered again.
    if (state.key == key && state.secret == secret &&
        (state.held == Held::Keyring || state.held == Held::Refused))
        return answered(index, state.held == Held::Keyring);
    Keyring::write(key, secret, this, [this, index, key, secret](const Keyring::Answer& answer) {
        if (answer.outcome == Keyring::Outcome::Unreachable)
            return answered(index, false, unreachableNote());
        m_states[index] = {Held::Keyring, key, secret};
        answered(index, true);
    });
}

void KeyringBoxes::answered(int index, bool inKeyring, const QString& notice) {
    if (inKeyring)
        m_inKeyring.append(m_boxes[index].edit->objectName());
    if (!notice.isEmpty())
        m_notices.append(notice);
    if (--m_waiting == 0)
        std::exchange(m_saved, nullptr)(m_inKeyring, m_notices.join(u'\n'));
}

} // namespace kestrova
