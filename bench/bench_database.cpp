// Record database and file encryption: CryptStream against the bare cipher,
// opening a large encrypted index, and what adding a record costs, split into
// its parts (the index is rewritten whole on every change).
#include "BenchSupport.h"
#include "core/DataTypes.h"
#include "core/LineList.h"
#include "database/Cryptography.h"
#include "database/Database.h"
#include "core/FileStore.h"
#include "processdata/ProcessData.h"
#include "settings/IniFile.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace {

// 1,048,576 bytes, a whole number of 8-byte cipher blocks.
constexpr int kMiB = 1 << 20;

// Byte i is the low 8 bits of i*7 + i/512. For example, i = 1024 gives 7170, which becomes byte 2.
// The pattern is fixed from run to run and is not constant.
QByteArray benchBytes(int n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i * 7 + (i >> 9));
    return bytes;
}

const TLineList &record3600()
{
    return BenchRecord3600();
}

QString makeIndex(const QTemporaryDir &dir, int n, bool encrypt = true)
{
    return MakeBenchIndex(dir.path(), n, encrypt);
}

void BM_CryptStreamEncrypt(benchmark::State &state)
{
    const QByteArray plain = benchBytes(kMiB);
    QByteArray out;
    // out is reused across iterations, so its buffer can be reused rather than allocated anew each
    // time.
    for (auto _ : state) {
        CryptStream(plain, out, kCryptEncrypt);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_CryptStreamEncrypt)->Unit(benchmark::kMillisecond);

void BM_CryptStreamDecrypt(benchmark::State &state)
{
    QByteArray cipher;
    // The ciphertext is made once outside the timed loop, so only decryption is measured.
    CryptStream(benchBytes(kMiB), cipher, kCryptEncrypt);
    QByteArray out;
    for (auto _ : state) {
        CryptStream(cipher, out, kCryptDecrypt);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_CryptStreamDecrypt)->Unit(benchmark::kMillisecond);

// The bare cipher on the same MiB: one context, one update, no framing.
void BM_OpenSslDesEdeCbc(benchmark::State &state)
{
    const QByteArray plain = benchBytes(kMiB);
    QByteArray out(kMiB, Qt::Uninitialized);
    const auto *in = reinterpret_cast<const unsigned char *>(plain.constData());
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    for (auto _ : state) {
        // A new context is set up in each iteration, so the per-call setup cost is counted as it
        // is in CryptStream.
        EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
        EVP_EncryptInit_ex(ctx, EVP_des_ede_cbc(), nullptr, Cryptography::Key().data(), Cryptography::IV().data());
        // With padding off, the 1 MiB input encrypts in a single update into an output of exactly
        // kMiB bytes, and no final block is produced.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        int n = 0;
        EVP_EncryptUpdate(ctx, dst, &n, in, kMiB);
        EVP_CIPHER_CTX_free(ctx);
        benchmark::DoNotOptimize(dst);
    }
    state.SetBytesProcessed(state.iterations() * kMiB);
}
BENCHMARK(BM_OpenSslDesEdeCbc)->Unit(benchmark::kMillisecond);

// Opening a 100,000-record encrypted index against reading and decrypting it alone.
struct TLargeIndex {
    QTemporaryDir dir;
    QString index = makeIndex(dir, 100000);
};
// The 100,000-record index is built once, on first use, outside any timed loop. Both index
// benchmarks share it.
TLargeIndex &largeIndex()
{
    static TLargeIndex fixture;
    return fixture;
}

void BM_OpenDB100000(benchmark::State &state)
{
    const QString index = largeIndex().index;
    for (auto _ : state) {
        // Each iteration opens a fresh database. A failed open or a wrong count marks the run as
        // an error.
        TKAVDataBase db;
        if (!db.OpenDB(index, TKAVDataBase::TOpenMode::Read) || db.Count() != 100000)
            state.SkipWithError("index did not open");
    }
}
BENCHMARK(BM_OpenDB100000)->Unit(benchmark::kMillisecond);

void BM_ReadAndDecryptIndex100000(benchmark::State &state)
{
    const QString index = largeIndex().index;
    QByteArray bytes, plain;
    for (auto _ : state) {
        FileStore::ReadWholeFile(index, bytes);
        CryptStream(bytes, plain, kCryptDecrypt);
        benchmark::DoNotOptimize(plain.data());
    }
    // This reports the size of the encrypted file read in the last iteration.
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadAndDecryptIndex100000)->Unit(benchmark::kMillisecond);

// Adding a 3,600-point record to an empty and to a 20,000-record database,
// encrypted (second argument 1) and plain (0), wall time with every sync.
// Each iteration adds one more record.
void BM_AddRecord(benchmark::State &state)
{
    const bool encrypt = state.range(1) != 0;
    // The shared setting is switched to this run's mode and restored after the loop, so later
    // benchmarks see the previous value.
    const bool wasEncrypting = Settings().UseEncryption;
    Settings().UseEncryption = encrypt;
    QTemporaryDir dir;
    const int records = static_cast<int>(state.range(0));
    const QString index = makeIndex(dir, records, encrypt);
    TKAVDataBase db;
    db.OpenDB(index, TKAVDataBase::TOpenMode::Create);
    const TLineList &record = record3600();
    for (auto _ : state) {
        // For the empty case, all records are deleted once in 50 iterations with timing paused, so
        // the database stays under 50 records. The 20,000 case grows by one record per iteration.
        if (state.iterations() % 50 == 49 && records == 0) {
            // Keep the "empty" database small.
            state.PauseTiming();
            while (db.Count() > 0)
                db.Delete(0);
            state.ResumeTiming();
        }
        if (db.Add(record, QStringLiteral("Brand.dat")) < 0)
            state.SkipWithError("add failed");
    }
    // This is computed after the loop, so serializing the record here is not timed.
    state.counters["record_bytes"] = static_cast<double>(record.ToBytes().size());
    state.SetLabel(encrypt ? "encrypted" : "plain");
    Settings().UseEncryption = wasEncrypting;
}
// Four runs result: 0 or 20,000 records, each encrypted and plain. Real time is used so that file
// syncs are counted.
BENCHMARK(BM_AddRecord)
    ->ArgsProduct({{0, 20000}, {1, 0}})
    ->ArgNames({"records", "encrypted"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The parts of an add: the record file (text, cipher, crash-safe write) and
// the whole index (building its text, cipher, crash-safe write).
void BM_AddPartRecordFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/record");
    const TLineList &record = record3600();
    const auto part = state.range(0);
    // Both the text and the ciphertext are prepared before the loop. Each part then measures only
    // its own step on ready input: 0 is text, 1 is cipher, 2 is write.
    QByteArray bytes = record.ToBytes(), encrypted;
    CryptStream(bytes, encrypted, kCryptEncrypt);
    for (auto _ : state) {
        if (part == 0) {
            bytes = record.ToBytes();
            benchmark::DoNotOptimize(bytes.data());
        } else if (part == 1) {
            CryptStream(bytes, encrypted, kCryptEncrypt);
        } else {
            // The same file is overwritten in every iteration.
            FileStore::WriteWholeFile(path, encrypted);
        }
    }
    state.SetLabel(part == 0 ? "text" : part == 1 ? "cipher" : "write");
}
BENCHMARK(BM_AddPartRecordFile)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_AddPartIndex20000(benchmark::State &state)
{
    QTemporaryDir dir;
    // makeIndex encrypts by default, so the stored bytes must be decrypted before they can be
    // parsed.
    const QString indexPath = makeIndex(dir, 20000);
    QByteArray stored, plainBytes;
    FileStore::ReadWholeFile(indexPath, stored);
    CryptStream(stored, plainBytes, kCryptDecrypt);
    TLineList header, orgNames, files;
    // The index is parsed once. Part 0 then only rebuilds its text from the three lists.
    TKAVDataBase::ParseIndexList(TLineList::FromBytes(plainBytes), header, orgNames, files);
    const auto part = state.range(0);
    // Seeding bytes and encrypted lets parts 1 and 2 run without part 0 ever having run.
    QByteArray bytes = plainBytes, encrypted = stored;
    for (auto _ : state) {
        if (part == 0) {
            bytes = TKAVDataBase::BuildIndexList(header, orgNames, files).ToBytes();
            benchmark::DoNotOptimize(bytes.data());
        } else if (part == 1) {
            CryptStream(bytes, encrypted, kCryptEncrypt);
        } else {
            // The index in the temporary folder is rewritten whole with the same ciphertext.
            FileStore::WriteWholeFile(indexPath, encrypted);
        }
    }
    state.SetLabel(part == 0 ? "text" : part == 1 ? "cipher" : "write");
    state.counters["index_bytes"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_AddPartIndex20000)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
