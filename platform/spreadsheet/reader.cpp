// Reading a whole .xlsx workbook: container, parts, then every worksheet.
#include "platform/spreadsheet/reader_internal.h"

namespace platform::spreadsheet {

using namespace detail;

// Parts are read in order of need: the relationships lead to the workbook part, its own
// relationships lead to the strings and styles, and both tables must be ready before a sheet is
// parsed.
TWorkbook ReadWorkbook(const QString& path) {
  const TPackage package(path);
  // The package relationships name the workbook part; a zip without one is
  // some other kind of file.
  const QHash<QString, TRelationship> root = ReadRelationships(package, QString());
  std::optional<TRelationship> document = FindByType(root, QStringLiteral("officeDocument"));
  // Falls back to the usual location when the relationship is absent. Only if that part is missing
  // too is the file rejected.
  const QString workbookPart = document ? document->target : QStringLiteral("xl/workbook.xml");
  const std::optional<QByteArray> workbookXml = package.Read(workbookPart);
  if (!workbookXml)
    throw ESpreadsheetError(TSpreadsheetErrorKind::NotSpreadsheet,
                            QStringLiteral("El archivo \"%1\" no es un libro Excel (.xlsx) válido").arg(path));

  // Passing the workbook part matters, since relative targets are resolved against its folder:
  // "styles.xml" becomes "xl/styles.xml".
  const QHash<QString, TRelationship> relationships = ReadRelationships(package, workbookPart);
  const TWorkbookPart parsed = ParseWorkbook(*workbookXml, relationships, workbookPart);

  std::vector<QString> sharedStrings;
  // A workbook may have no shared strings, and the same goes for styles below. A relationship that
  // points to a missing part, however, means damage.
  if (const auto part = FindByType(relationships, QStringLiteral("sharedStrings"))) {
    const std::optional<QByteArray> xml = package.Read(part->target);
    if (!xml) RaiseDamaged(part->target, QStringLiteral("falta la parte"));
    sharedStrings = ParseSharedStrings(*xml, part->target);
  }
  std::vector<bool> dateStyles;
  if (const auto part = FindByType(relationships, QStringLiteral("styles"))) {
    const std::optional<QByteArray> xml = package.Read(part->target);
    if (!xml) RaiseDamaged(part->target, QStringLiteral("falta la parte"));
    dateStyles = ParseDateStyles(*xml, part->target);
  }

  // Holds pointers to the two local tables, so it must not outlive this function.
  const TSheetContext context{&sharedStrings, &dateStyles, parsed.date1904};
  TWorkbook workbook;
  workbook.Sheets().reserve(parsed.sheets.size());
  for (const TSheetEntry& entry : parsed.sheets) {
    const std::optional<QByteArray> xml = package.Read(entry.part);
    if (!xml) RaiseDamaged(entry.part, QStringLiteral("falta la hoja \"%1\"").arg(entry.name));
    // The sheet is added empty and then filled in place through back().
    workbook.Sheets().emplace_back(entry.name);
    ParseSheet(*xml, entry.part, context, workbook.Sheets().back());
  }
  // This index counts worksheets only, matching the order in which they were added.
  workbook.SetActiveIndex(parsed.activeSheet);
  return workbook;
}

}  // namespace platform::spreadsheet
