#include "installer/PackageFile.h"

namespace installer {

PackageFile::PackageFile(const QString& path) : file_(path) {}

bool PackageFile::open() {
    // Unbuffered: without the map, members are read in large blocks, headers far apart.
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    const qint64 size = file_.size();
    uchar* bytes = size > 0 ? file_.map(0, size) : nullptr;
    if (!bytes) return true;
    // The buffer reads the mapped bytes in place, never copying the whole file.
    mapped_.setData(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), size));
    isMapped_ = mapped_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return true;
}

QIODevice& PackageFile::device() {
    if (isMapped_) return mapped_;
    return file_;
}

} // namespace installer
