#pragma once
// The stored form of operator passwords: "P1$" + base64 salt + "$" + base64
// digest, where the digest is PBKDF2-HMAC-SHA256 of the password's UTF-8 bytes,
// cut to 18 bytes. The whole fits the 50 characters of the password column.
// A stored value without the marker is a plain password of an older account set.

#include "platform/afx/CString.h"

class CPasswordHash {
public:
    // The hashed form with a fresh random salt.
    static CString Hash(const CString& password);
    static bool IsHashed(const CString& stored);
    // Hashed: the typed password hashed with the stored salt, compared in
    // constant time. Plain: exact comparison.
    static bool Verify(const CString& typed, const CString& stored);
    // True for a plain value, which is to be replaced by its hash after the
    // next successful login.
    static bool NeedsRehash(const CString& stored);
};
