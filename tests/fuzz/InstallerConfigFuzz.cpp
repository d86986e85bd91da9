// libFuzzer target: arbitrary bytes as the installer's own file, read by the configuration
// search and the option-block reader. Built and run by tests/fuzz/run.
#include "installer/ConfigBlocks.h"
#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

namespace {

class SilentBoxes : public installer::MessageBoxes {
public:
    int show(QWidget*, const QString& caption, const QString& text, uint32_t) override {
        shown += caption.size() + text.size();
        return installer::mb::IdOk;
    }
    qsizetype shown = 0;
};

} // namespace

// The first byte chooses the file: 0 takes the rest as the whole file (an ELF image or none),
// anything else puts the rest at offset 30000 of a file that is not ELF.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QByteArray file = data[0] == 0 ? rest : QByteArray(installer::kSearchStartNotElf, '\0') + rest;
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    SilentBoxes boxes;
    installer::InstallerRun run;
    run.boxes = &boxes;
    run.ownPath = QStringLiteral("/fuzz/~test.exe");
    if (installer::LocateConfig(run, buffer)) installer::ReadOptionBlock(run, buffer);
    return 0;
}
