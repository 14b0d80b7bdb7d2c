// Stored passwords, protected per user.
//
// A password is sealed with libsodium's secretbox under a key that lives in a file of its own,
// $XDG_CONFIG_HOME/Vexta/vault.key (mode 0600, folder 0700), never beside the settings file, so a copied
// settings file or program folder gives nothing away. The settings file holds only the sealed text.
// Neither the clear value nor the sealed one is ever written to a log or an error text.
#pragma once

#include <QString>

namespace vexta {

class TPasswordVault {
public:
    // The text to store for a password; empty stays empty (no key file is made for it).
    // Returns false, leaving sealed empty, when the key could not be read or made.
    static bool Protect(const QString& clear, QString& sealed);

    // The clear password of a stored text. A text without the sealed form's mark is an older file's
    // clear value and comes back as it is. False (clear emptied) when a sealed text does not open.
    static bool Unprotect(const QString& stored, QString& clear);

    static bool IsProtected(const QString& stored);

    // $XDG_CONFIG_HOME/Vexta/vault.key, with ~/.config for an unset XDG_CONFIG_HOME.
    static QString KeyFileName();
};

}  // namespace vexta
