/*
 * Encrypts and decrypts files through GPGME, with the keys in a temporary home folder instead of
 * the user's own key ring. The constructor prepares the context; ImportKeys must then fill the
 * store, and SetPassphrase supply the phrase of a protected secret key, before a file operation
 * that needs them. Failures of the library's operations pass through Fail, which records the code
 * and raises Error.
 */
#include "platform/crypto/openpgp.h"

#include "platform/values/error.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gpgme.h>

#include <vector>

namespace openpgp {
namespace {

// Owns one GPGME data object, so that it is freed when an error is raised; releasing null does
// nothing.
struct Data {
    gpgme_data_t data = nullptr;
    ~Data() { gpgme_data_release(data); }
};

gpgme_error_t GivePassphrase(void* hook, const char*, const char*, int, int descriptor)
{
    // The newline ends the phrase for the engine. The hook points at the string held in the
    // context and is read at each request, so a phrase set later serves the next operation.
    const QByteArray phrase = static_cast<QString*>(hook)->toUtf8() + "\n";
    gpgme_io_writen(descriptor, phrase.constData(), static_cast<size_t>(phrase.size()));
    return GPG_ERR_NO_ERROR;
}

} // namespace

struct KeyStore::Context {
    QTemporaryDir home;
    gpgme_ctx_t ctx = nullptr;
    QString passphrase;

    ~Context()
    {
        // This body runs before the members are destroyed, so the agent is stopped while its home
        // folder still exists.
        gpgme_release(ctx);
        // The agent that the engine started for this store ends with it.
        QProcess::execute("gpgconf", {"--homedir", home.path(), "--kill", "all"});
    }
};

KeyStore::KeyStore() : context_(std::make_unique<Context>())
{
    static const bool initialised = [] {
        // GPGME requires this call before its other functions; the static runs it once a process.
        gpgme_check_version(nullptr);
        return true;
    }();
    (void)initialised;
    if (!context_->home.isValid() || gpgme_new(&context_->ctx) != GPG_ERR_NO_ERROR)
        throw Error("Nie można przygotować magazynu kluczy szyfrujących.");
    gpgme_ctx_set_engine_info(context_->ctx, GPGME_PROTOCOL_OpenPGP, nullptr,
                              QFile::encodeName(context_->home.path()).constData());
    gpgme_set_armor(context_->ctx, 1);
    // Loopback sends the request for the phrase to the callback below instead of a prompt window.
    gpgme_set_pinentry_mode(context_->ctx, GPGME_PINENTRY_MODE_LOOPBACK);
    gpgme_set_passphrase_cb(context_->ctx, GivePassphrase, &context_->passphrase);
}

KeyStore::~KeyStore() = default;

namespace {

[[noreturn]] void Fail(int& lastError, gpgme_error_t error, const QString& what)
{
    lastError = static_cast<int>(gpgme_err_code(error));
    throw Error(QString("%1 (%2: %3)").arg(what).arg(lastError).arg(QString::fromUtf8(gpgme_strerror(error))));
}

} // namespace

void KeyStore::ImportKeys(const QByteArray& armoured)
{
    Data keys;
    gpgme_error_t error = gpgme_data_new_from_mem(&keys.data, armoured.constData(), armoured.size(), 1);
    if (!error)
        error = gpgme_op_import(context_->ctx, keys.data);
    if (!error) {
        const gpgme_import_result_t result = gpgme_op_import_result(context_->ctx);
        // The call can succeed without taking in a key, so the counts decide: nothing considered,
        // or a key turned away, becomes a failure.
        if (!result || result->considered == 0 || result->not_imported > 0)
            error = gpgme_error(GPG_ERR_NO_DATA);
    }
    if (error)
        Fail(lastError_, error, "Nie można wczytać kluczy szyfrujących");
}

void KeyStore::SetPassphrase(const QString& passphrase)
{
    context_->passphrase = passphrase;
}

void KeyStore::EncryptFile(const QString& source, const QString& target)
{
    std::vector<gpgme_key_t> keys;
    gpgme_op_keylist_start(context_->ctx, nullptr, 0);
    gpgme_key_t key = nullptr;
    while (gpgme_op_keylist_next(context_->ctx, &key) == GPG_ERR_NO_ERROR)
        keys.push_back(key);
    gpgme_op_keylist_end(context_->ctx);
    // GPGME reads the recipients up to a null entry.
    keys.push_back(nullptr);

    Data plain, cipher;
    gpgme_error_t error = gpgme_data_new_from_file(&plain.data, QFile::encodeName(source).constData(), 1);
    if (!error)
        error = gpgme_data_new(&cipher.data);
    // Newly imported keys carry no trust, and without this flag the engine would refuse them as
    // recipients.
    if (!error)
        error = gpgme_op_encrypt(context_->ctx, keys.data(), GPGME_ENCRYPT_ALWAYS_TRUST, plain.data, cipher.data);
    for (gpgme_key_t each : keys)
        if (each)
            gpgme_key_unref(each);
    if (error)
        Fail(lastError_, error, "Nie można zaszyfrować pliku");
    size_t length = 0;
    char* bytes = gpgme_data_release_and_get_mem(cipher.data, &length);
    // The call above freed the data object and left only the bytes, so the destructor must not
    // release it again.
    cipher.data = nullptr;
    QFile file(target);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(bytes, static_cast<qint64>(length)) == static_cast<qint64>(length);
    gpgme_free(bytes);
    if (!written)
        throw Error(QString("Nie można zapisać pliku \"%1\". %2").arg(target, file.errorString()));
}

void KeyStore::DecryptFile(const QString& source, const QString& target)
{
    QFile output(target);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QString("Nie można zapisać pliku \"%1\". %2").arg(target, output.errorString()));
    Data cipher, plain;
    gpgme_error_t error = gpgme_data_new_from_file(&cipher.data, QFile::encodeName(source).constData(), 1);
    if (!error)
        error = gpgme_data_new_from_fd(&plain.data, output.handle());
    if (!error)
        error = gpgme_op_decrypt(context_->ctx, cipher.data, plain.data);
    // Part of the text may already have been written through the descriptor, so the target is
    // removed before the error is raised.
    if (error) {
        output.close();
        QFile::remove(target);
        Fail(lastError_, error, "Nie można odszyfrować pliku");
    }
}

} // namespace openpgp
