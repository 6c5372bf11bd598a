// Internals of the .xlsx reader: the zip container and the XML parts.
#pragma once

#include "platform/spreadsheet/spreadsheet.h"

#include <QByteArray>
#include <QHash>

#include <optional>
#include <vector>

struct zip;

namespace platform::spreadsheet::detail {

// The zip container of a workbook, read-only.
class TPackage {
 public:
  explicit TPackage(const QString& path);
  ~TPackage();
  TPackage(const TPackage&) = delete;
  TPackage& operator=(const TPackage&) = delete;

  // The bytes of a part ("xl/workbook.xml"; names compare case-insensitively),
  // or nothing when the container has no such part. A part that cannot be
  // inflated raises a Damaged error.
  std::optional<QByteArray> Read(const QString& name) const;
  QString Path() const { return path_; }

 private:
  QString path_;
  zip* archive_ = nullptr;
};

struct TRelationship {
  QString type;    // full type URI
  QString target;  // part name inside the container, already resolved
};

// Relationships of a part, by id. An absent .rels part gives none.
QHash<QString, TRelationship> ReadRelationships(const TPackage& package, const QString& partName);
// "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
QString RelationshipsPartOf(const QString& partName);
// A relationship target resolved against the folder of its source part.
QString ResolveTarget(const QString& sourcePart, const QString& target);
// The relationship of the given type (matched on the last path segment of its
// type URI, e.g. "styles"); nothing when absent.
std::optional<TRelationship> FindByType(const QHash<QString, TRelationship>& relationships,
                                        const QString& typeSuffix);

struct TSheetEntry {
  QString name;
  QString part;
};

struct TWorkbookPart {
  std::vector<TSheetEntry> sheets;  // worksheets only, in tab order
  int activeSheet = 0;              // index into sheets
  bool date1904 = false;
};

TWorkbookPart ParseWorkbook(const QByteArray& xml, const QHash<QString, TRelationship>& relationships,
                            const QString& partName);
std::vector<QString> ParseSharedStrings(const QByteArray& xml, const QString& partName);
// For every cell format (xf) of the styles part: whether it shows a date.
std::vector<bool> ParseDateStyles(const QByteArray& xml, const QString& partName);
bool IsDateFormatCode(const QString& code);
bool IsBuiltInDateFormat(int id);

struct TSheetContext {
  const std::vector<QString>* sharedStrings = nullptr;
  const std::vector<bool>* dateStyles = nullptr;
  bool date1904 = false;
};

void ParseSheet(const QByteArray& xml, const QString& partName, const TSheetContext& context, TSheet& sheet);

// Spreadsheet serial day number to a date-time; nothing outside 1900..9999.
std::optional<QDateTime> SerialToDateTime(double serial, bool date1904);
// Undoes the _xHHHH_ escapes of characters XML cannot carry.
QString DecodeEscapes(const QString& text);

[[noreturn]] void RaiseDamaged(const QString& partName, const QString& detail);

}  // namespace platform::spreadsheet::detail
