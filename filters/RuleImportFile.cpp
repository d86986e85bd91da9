/*
 * Writes match lists as text lines and reads columns back out of comma-separated ones. Preview and
 * import cut lines with the same function, so a field index picked from the preview means the same
 * column in the import.
 */
#include "filters/RuleImportFile.h"

namespace filters {

QStringList RuleMatchListLines(const QString& caption, const QStringList& values) {
    QStringList lines{caption};
    // "a,b" is written as "ab", so it remains one field when read back.
    for (const QString& value : values)
        if (!value.isEmpty()) lines.append(QString(value).remove(u','));
    return lines;
}

QStringList RuleImportFields(const QString& line) {
    return line.split(u',');
}

RuleImportPreview PreviewRuleImport(const QStringList& lines) {
    RuleImportPreview preview;
    bool titled = false;
    for (const QString& line : lines) {
        if (line.isEmpty()) continue;
        // Tested before the line is cut, so a tenth row cannot raise widestLine.
        if (preview.rows.size() == kPreviewRows) break;
        const QStringList fields = RuleImportFields(line);
        preview.widestLine = std::max(preview.widestLine, fields.size());
        if (titled) {
            preview.rows.append(fields);
        } else {
            preview.titles = fields;
            titled = true;
        }
    }
    return preview;
}

QString RuleImportSample(const QList<QStringList>& rows, qsizetype field) {
    QString sample;
    for (const QStringList& row : rows) {
        // A row too short to have this field gives an empty value and is passed over.
        const QString value = row.value(field);
        if (!value.isEmpty()) sample += QStringLiteral(" '") + value + QStringLiteral("' OR");
    }
    // One value adds at least seven characters, so this returns only an empty sample.
    if (sample.size() <= 4) return sample;
    sample.chop(4);
    return sample + QStringLiteral(" ... etc.");
}

QStringList RuleImportValues(const QStringList& lines, qsizetype field, qsizetype minFields) {
    QStringList values;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) continue;
        const QStringList fields = RuleImportFields(lines[i]);
        if (fields.size() < minFields) continue;
        const QString value = fields.value(field);
        if (!value.isEmpty()) values.append(value);
    }
    return values;
}

} // namespace filters
