// The cells of one worksheet part.
#include "platform/spreadsheet/reader_internal.h"

#include <QXmlStreamReader>

namespace platform::spreadsheet::detail {

namespace {

// Rows and columns count from 1, so 0 means not set.
struct TPosition {
  int row = 0;
  int column = 0;
};

// "B12" -> row 12, column 2; nothing when malformed or outside the sheet.
std::optional<TPosition> ParseReference(QStringView reference) {
  TPosition position;
  qsizetype i = 0;
  // Reads the letters as a base 26 number with A as 1: "AB7" gives 1 * 26 + 2 = 28. Stopping after
  // four letters keeps a long run from overflowing the column.
  for (; i < reference.size() && i < 4; ++i) {
    const char16_t c = reference[i].toUpper().unicode();
    if (c < u'A' || c > u'Z') break;
    position.column = position.column * 26 + (c - u'A' + 1);
  }
  // Covers a reference without letters, a column past the limit and a reference without digits.
  if (position.column == 0 || position.column > kMaxColumns || i == reference.size()) return std::nullopt;
  bool ok = false;
  const QStringView digits = reference.mid(i);
  // toInt would accept a sign, so "B+12" has to be refused beforehand.
  if (digits.startsWith(u'+') || digits.startsWith(u'-')) return std::nullopt;
  position.row = digits.toInt(&ok);
  if (!ok || position.row < 1 || position.row > kMaxRows) return std::nullopt;
  return position;
}

// The text of a <v> or of an inline string, read up to the end of the <c>.
struct TRawCell {
  QString type;
  int style = 0;
  QString value;
  // Tells a cell with an empty value from one with no value at all. A cell that carries only a
  // style stays false.
  bool hasValue = false;
};

// Starts on the opening c element and returns on its end, so the loop in ParseSheet goes on with
// the next cell.
void ReadCellChildren(QXmlStreamReader& xml, TRawCell& cell, const QString& partName) {
  while (xml.readNext() != QXmlStreamReader::Invalid) {
    if (xml.isEndElement() && xml.name() == u"c") return;
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"v") {
      // Kept as raw text. What it means depends on the cell type, which MakeCell looks at.
      cell.value = xml.readElementText();
      cell.hasValue = true;
    } else if (xml.name() == u"is") {
      // Inline rich text: the <t> runs outside phonetic runs.
      QString text;
      int phonetic = 0;
      while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isStartElement()) {
          if (xml.name() == u"rPh") ++phonetic;
          else if (xml.name() == u"t" && phonetic == 0)
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
          if (xml.name() == u"rPh") --phonetic;
          else if (xml.name() == u"is") break;
        }
      }
      cell.value = DecodeEscapes(text);
      cell.hasValue = true;
    } else {
      // Skipped whole, so that text inside a formula is never taken for the value. The stored
      // result of a formula is in its v element.
      xml.skipCurrentElement();  // formulas, extensions
    }
  }
  // Reached only when the XML breaks off before the cell ends.
  RaiseDamaged(partName, QStringLiteral("celda sin cerrar: %1").arg(xml.errorString()));
}

// Turns the raw text into a typed cell. Content that does not fit its declared type raises an
// error naming the cell, instead of being read as something else.
TCell MakeCell(const TRawCell& raw, const TSheetContext& context, const QString& partName, int row, int column) {
  if (!raw.hasValue) return TCell();
  // Never returns, since RaiseDamaged throws. The lines after each call rely on that, for example
  // when they index the shared strings.
  const auto bad = [&](const QString& what) {
    RaiseDamaged(partName, QStringLiteral("%1 en la celda %2").arg(what, CellReference(row, column)));
  };
  if (raw.type == u"s") {
    bool ok = false;
    // The value is a position in the shared strings, counted from 0. It is checked against the
    // table because it comes from the file.
    const qlonglong index = raw.value.trimmed().toLongLong(&ok);
    if (!ok || index < 0 || context.sharedStrings == nullptr ||
        static_cast<std::size_t>(index) >= context.sharedStrings->size())
      bad(QStringLiteral("texto compartido inexistente"));
    return TCell::Text((*context.sharedStrings)[static_cast<std::size_t>(index)]);
  }
  if (raw.type == u"inlineStr" || raw.type == u"str") return TCell::Text(raw.value);
  if (raw.type == u"b") {
    const QString value = raw.value.trimmed();
    if (value != u"0" && value != u"1" && value != u"true" && value != u"false") bad(QStringLiteral("valor lógico no válido"));
    return TCell::Boolean(value == u"1" || value == u"true");
  }
  if (raw.type == u"e") return TCell::Error(raw.value.trimmed());
  if (raw.type == u"d") {
    const QDateTime value = QDateTime::fromString(raw.value.trimmed(), Qt::ISODateWithMs);
    if (!value.isValid()) bad(QStringLiteral("fecha no válida"));
    return TCell::DateTime(value);
  }
  // From here on the cell is a number, which is also what a missing type means.
  if (!raw.type.isEmpty() && raw.type != u"n") bad(QStringLiteral("tipo de celda desconocido"));
  if (raw.value.trimmed().isEmpty()) return TCell();
  bool ok = false;
  const double number = raw.value.trimmed().toDouble(&ok);
  if (!ok) bad(QStringLiteral("número no válido"));
  const std::vector<bool>* dates = context.dateStyles;
  // The file stores dates as plain numbers, and only the style marks them. 44927 becomes
  // 01/01/2023 with a date style and stays 44927 with any other. A style index outside the table
  // counts as no date.
  if (dates != nullptr && raw.style >= 0 && static_cast<std::size_t>(raw.style) < dates->size() &&
      (*dates)[static_cast<std::size_t>(raw.style)]) {
    // A serial outside the date range falls through and is kept as a number, so the value is not
    // lost.
    if (const std::optional<QDateTime> value = SerialToDateTime(number, context.date1904)) return TCell::DateTime(*value);
  }
  return TCell::Number(number);
}

}  // namespace

void ParseSheet(const QByteArray& bytes, const QString& partName, const TSheetContext& context, TSheet& sheet) {
  QXmlStreamReader xml(bytes);
  // Row and column carry over between elements, because the file may leave out the r attribute.
  // The position then follows from the element before.
  int row = 0;
  int column = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"row") {
      const QStringView r = xml.attributes().value(QLatin1String("r"));
      if (r.isEmpty()) {
        ++row;
      } else {
        bool ok = false;
        row = r.toInt(&ok);
        if (!ok || row < 1 || row > kMaxRows) RaiseDamaged(partName, QStringLiteral("número de fila no válido"));
      }
      // Starts each row before its first column, so a first cell without a reference lands in
      // column 1.
      column = 0;
    } else if (xml.name() == u"c") {
      const QXmlStreamAttributes attributes = xml.attributes();
      const QStringView reference = attributes.value(QLatin1String("r"));
      if (reference.isEmpty()) {
        // One to the right of the previous cell: after C3 comes D3. The row test catches a cell
        // that appears before any row.
        ++column;
        if (row < 1 || column > kMaxColumns) RaiseDamaged(partName, QStringLiteral("celda fuera de la hoja"));
      } else {
        const std::optional<TPosition> position = ParseReference(reference);
        if (!position) RaiseDamaged(partName, QStringLiteral("referencia de celda no válida"));
        // A full reference also sets the row, overriding the number of the enclosing row element.
        row = position->row;
        column = position->column;
      }
      TRawCell raw;
      raw.type = attributes.value(QLatin1String("t")).toString();
      raw.style = attributes.value(QLatin1String("s")).toInt();
      ReadCellChildren(xml, raw, partName);
      // An empty cell passes through here too, but Set stores nothing for it, so cells with only a
      // style do not enlarge the sheet.
      sheet.Set(row, column, MakeCell(raw, context, partName, row, column));
    } else if (xml.name() == u"mergeCells" || xml.name() == u"extLst") {
      // Skipped as a block, so nothing nested in it is examined as a row or cell.
      xml.skipCurrentElement();
    }
  }
  // The loop also ends on broken XML, so the error has to be looked for here, or a truncated sheet
  // would be accepted with the rows read so far.
  if (xml.hasError())
    RaiseDamaged(partName, QStringLiteral("XML no válido en la línea %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
}

}  // namespace platform::spreadsheet::detail
