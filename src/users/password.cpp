/*
 * Hashes and verifies passwords with libsodium's crypto_pwhash string format, always upper-casing
 * the text first so that a match ignores case. checkPassword applies a rule of 4 to 10 letters and
 * digits.
 */
#include "password.h"

#include <base/error.h>

#include <QRegularExpression>

#include <sodium.h>

namespace users {

static void ensureSodium()
{
    // The static local runs sodium_init only once. If that call failed, ready stays false, so
    // every later hash or verify throws.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        QUORVILA_THROW(base::Error, QString("Erro ao inicializar a biblioteca de senhas."));
}

QString hashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray p = password.toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), quint64(p.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        QUORVILA_THROW(base::Error, QString("Erro ao gravar a senha."));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &storedHash, const QString &typed)
{
    if (storedHash.isEmpty())
        return typed.isEmpty();
    ensureSodium();
    const QByteArray h = storedHash.toLatin1();
    const QByteArray p = typed.toUpper().toUtf8();
    return crypto_pwhash_str_verify(h.constData(), p.constData(), quint64(p.size())) == 0;
}

PasswordProblem checkPassword(const QString &password)
{
    // The length test comes before the pattern, so "abc" gives TooShort. An 11-character
    // "abcdefghijk" passes this test but fails {4,10}, so it gives BadCharacters.
    if (password.size() <= 3)
        return PasswordProblem::TooShort;
    static const QRegularExpression ok("^[A-Za-z0-9]{4,10}$");
    if (!ok.match(password).hasMatch())
        return PasswordProblem::BadCharacters;
    return PasswordProblem::None;
}

} // namespace users
