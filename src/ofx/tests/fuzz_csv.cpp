// libFuzzer entry for the CSV statement reader: any bytes must end in rows or a base::Error,
// never in a crash, a hang or a read out of bounds, whatever columns the user chooses. Built
// only by scripts/fuzz-csv (clang, ASan, UBSan).
#include "csvcheck.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!csvcheck::readEveryWay(bytes).empty())
        __builtin_trap();
    return 0;
}
