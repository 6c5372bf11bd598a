// The XML parts of a workbook other than its sheets: relationships, the
// workbook itself, shared strings and cell styles.
#include "platform/spreadsheet/reader_internal.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

namespace platform::spreadsheet::detail {

namespace {

// The parse loops also end when the XML breaks off, because atEnd is true after an error. Without
// this check after each loop, a cut-off part would pass for a short one.
void CheckXml(const QXmlStreamReader& xml, const QString& partName) {
  if (xml.hasError())
    RaiseDamaged(partName, QStringLiteral("XML no válido en la línea %1: %2")
                               .arg(xml.lineNumber())
                               .arg(xml.errorString()));
}

// The relationship id attribute (r:id), whatever prefix the file uses.
QString RelationshipId(const QXmlStreamAttributes& attributes) {
  // name() leaves out the prefix, so the namespace test is what tells the relationship id from a
  // plain id attribute.
  for (const QXmlStreamAttribute& attribute : attributes)
    if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty()) return attribute.value().toString();
  return QString();
}

// A missing attribute yields an empty value and therefore counts as false.
bool XmlTrue(QStringView value) { return value == u"1" || value == u"true"; }

// Collects the text of <t> elements up to the end of the current element,
// leaving out phonetic runs.
QString ReadRichText(QXmlStreamReader& xml) {
  QString text;
  int phonetic = 0;
  // The reader must stand on the opening element. Its name is kept now because xml.name() changes
  // with each token. Text split over several runs is joined: "ab" and "c" give "abc".
  const QString end = xml.name().toString();
  // Broken XML ends the loop with the text so far. The caller's CheckXml then reports the error.
  while (xml.readNext() != QXmlStreamReader::Invalid) {
    if (xml.isStartElement()) {
      if (xml.name() == u"rPh") ++phonetic;
      else if (xml.name() == u"t" && phonetic == 0) text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (xml.isEndElement()) {
      if (xml.name() == u"rPh") --phonetic;
      else if (xml.name() == end) break;
    }
  }
  return text;
}

}  // namespace

// For an empty part name lastIndexOf gives -1, so left(0) and mid(0) are both empty and the result
// is "_rels/.rels", the relationships of the package itself.
QString RelationshipsPartOf(const QString& partName) {
  const qsizetype slash = partName.lastIndexOf(QLatin1Char('/'));
  return partName.left(slash + 1) + QStringLiteral("_rels/") + partName.mid(slash + 1) + QStringLiteral(".rels");
}

// A leading slash means the container root, anything else the folder of the source part.
// "../media/a.png" seen from "xl/worksheets/sheet1.xml" becomes "xl/media/a.png", without a
// leading slash, as names in the container have none.
QString ResolveTarget(const QString& sourcePart, const QString& target) {
  QString path = target;
  if (path.startsWith(QLatin1Char('/'))) {
    path = path.mid(1);
  } else {
    const qsizetype slash = sourcePart.lastIndexOf(QLatin1Char('/'));
    path = sourcePart.left(slash + 1) + path;
  }
  QStringList parts;
  for (const QString& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (segment == QLatin1String(".")) continue;
    if (segment == QLatin1String("..")) {
      // Steps that would climb above the root are dropped.
      if (!parts.isEmpty()) parts.removeLast();
      continue;
    }
    parts.append(segment);
  }
  return parts.join(QLatin1Char('/'));
}

QHash<QString, TRelationship> ReadRelationships(const TPackage& package, const QString& partName) {
  QHash<QString, TRelationship> relationships;
  const QString relsName = RelationshipsPartOf(partName);
  const std::optional<QByteArray> bytes = package.Read(relsName);
  if (!bytes) return relationships;
  QXmlStreamReader xml(*bytes);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship") continue;
    const QXmlStreamAttributes attributes = xml.attributes();
    // External targets, such as web links, are not parts of the container and must not be resolved
    // as part names.
    if (attributes.value(QLatin1String("TargetMode")) == u"External") continue;
    // If an id occurs twice, the later entry replaces the earlier one.
    relationships.insert(attributes.value(QLatin1String("Id")).toString(),
                         TRelationship{attributes.value(QLatin1String("Type")).toString(),
                                       ResolveTarget(partName, attributes.value(QLatin1String("Target")).toString())});
  }
  CheckXml(xml, relsName);
  return relationships;
}

// The added slash makes the last segment match whole: "styles" finds a type ending in "/styles"
// but not one ending in "/tableStyles". QHash has no fixed order, so with several matches any of
// them may be returned.
std::optional<TRelationship> FindByType(const QHash<QString, TRelationship>& relationships,
                                        const QString& typeSuffix) {
  for (const TRelationship& relationship : relationships)
    if (relationship.type.endsWith(QLatin1Char('/') + typeSuffix)) return relationship;
  return std::nullopt;
}

TWorkbookPart ParseWorkbook(const QByteArray& bytes, const QHash<QString, TRelationship>& relationships,
                            const QString& partName) {
  TWorkbookPart workbook;
  int activeTab = 0;
  // Counts each sheet element, chart sheets too, because activeTab does the same. The index handed
  // back counts worksheets only. With tabs chart, A, B and activeTab 2, B is tab 2 but has index
  // 1.
  int tab = 0;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes attributes = xml.attributes();
    if (xml.name() == u"workbookPr") {
      workbook.date1904 = XmlTrue(attributes.value(QLatin1String("date1904")));
    } else if (xml.name() == u"workbookView") {
      if (attributes.hasAttribute(QLatin1String("activeTab"))) activeTab = attributes.value(QLatin1String("activeTab")).toInt();
    } else if (xml.name() == u"sheet") {
      const auto relationship = relationships.constFind(RelationshipId(attributes));
      // Must advance before the chart sheet test, or later tabs would be numbered too low.
      const int thisTab = tab++;
      if (relationship == relationships.cend()) RaiseDamaged(partName, QStringLiteral("hoja sin destino"));
      if (!relationship->type.endsWith(QStringLiteral("/worksheet"))) continue;  // chart sheets
      // Taken before push_back, so the size is the index the new entry will get. If the active tab
      // is a chart sheet, activeSheet stays 0 and the first worksheet is used.
      if (thisTab == activeTab) workbook.activeSheet = static_cast<int>(workbook.sheets.size());
      workbook.sheets.push_back(TSheetEntry{attributes.value(QLatin1String("name")).toString(), relationship->target});
    }
  }
  CheckXml(xml, partName);
  if (workbook.sheets.empty()) RaiseDamaged(partName, QStringLiteral("el libro no tiene hojas de cálculo"));
  return workbook;
}

std::vector<QString> ParseSharedStrings(const QByteArray& bytes, const QString& partName) {
  std::vector<QString> strings;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"sst") {
      // The declared count is only a hint for reserving memory. Values of 4194304 (1 << 22) or
      // more are ignored, so a false count cannot force a huge allocation; the strings are still
      // all read.
      const qsizetype count = xml.attributes().value(QLatin1String("uniqueCount")).toLongLong();
      if (count > 0 && count < (1 << 22)) strings.reserve(static_cast<std::size_t>(count));
    } else if (xml.name() == u"si") {
      // Cells refer to strings by position, so an entry without text must still be added or later
      // indexes would shift.
      strings.push_back(DecodeEscapes(ReadRichText(xml)));
    }
  }
  CheckXml(xml, partName);
  return strings;
}

// Built-in ids may be used without a format code in the file, so they can only be recognised by
// number.
bool IsBuiltInDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Looks for a date or time letter outside quoted, escaped and bracketed text. "dd/mm/yyyy" is a
// date at its first letter and "#,##0.00" is not. "[Red]0.00" is a number too, because the d lies
// inside the brackets.
bool IsDateFormatCode(const QString& code) {
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == QLatin1Char(';')) break;  // only the first (positive) section
    if (c == QLatin1Char('"')) {
      const qsizetype close = code.indexOf(QLatin1Char('"'), i + 1);
      // An unclosed quote hides the rest of the code, so nothing after it can count as a date
      // letter.
      if (close < 0) break;
      // Leaves i on the closing quote, and the loop's own step moves past it.
      i = close;
    } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
      ++i;  // the next character is shown literally or used as padding
    } else if (c == QLatin1Char('[')) {
      const qsizetype close = code.indexOf(QLatin1Char(']'), i + 1);
      if (close < 0) break;
      const QString inside = code.mid(i + 1, close - i - 1).toLower();
      static const QRegularExpression kElapsed(QStringLiteral("^(h+|m+|s+)$"));
      if (kElapsed.match(inside).hasMatch()) return true;  // [h]:mm elapsed time
      i = close;  // colours, conditions, locales
    } else {
      switch (c.toLower().unicode()) {
        case u'd': case u'm': case u'y': case u'h': case u's': return true;
        default: break;
      }
    }
  }
  return false;
}

// The result is indexed by the style number of a cell, so exactly one entry must be added per xf,
// in file order.
std::vector<bool> ParseDateStyles(const QByteArray& bytes, const QString& partName) {
  QHash<int, bool> customDate;
  std::vector<bool> dateStyles;
  // The styles part also has xf elements in other lists, such as cellStyleXfs. Counting those
  // would shift the indexes.
  bool inCellFormats = false;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") inCellFormats = false;
    if (token != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes attributes = xml.attributes();
    if (xml.name() == u"numFmt") {
      customDate.insert(attributes.value(QLatin1String("numFmtId")).toInt(), IsDateFormatCode(attributes.value(QLatin1String("formatCode")).toString()));
    } else if (xml.name() == u"cellXfs") {
      inCellFormats = true;
    } else if (xml.name() == u"xf" && inCellFormats) {
      const int id = attributes.value(QLatin1String("numFmtId")).toInt();
      const auto custom = customDate.constFind(id);
      // A format code given in the file takes precedence over the built-in meaning of the same id.
      dateStyles.push_back(custom != customDate.cend() ? *custom : IsBuiltInDateFormat(id));
    }
  }
  CheckXml(xml, partName);
  return dateStyles;
}

std::optional<QDateTime> SerialToDateTime(double serial, bool date1904) {
  // 2958465 is 31/12/9999, the last day the spreadsheet program shows.
  if (!std::isfinite(serial) || serial < 0 || serial >= 2958466) return std::nullopt;
  // The whole part is the day and the fraction the time of day: 44927.5 is day 44927 and 43200000
  // ms, which is 01/01/2023 12:00.
  double days = std::floor(serial);
  long long millis = std::llround((serial - days) * 86400000.0);
  // A fraction just below 1 can round up to a full day. Without the carry, QTime would wrap to
  // 00:00 of the same day, almost 24 hours early.
  if (millis >= 86400000) {
    days += 1;
    millis -= 86400000;
  }
  QDate date;
  if (date1904) {
    // In this date system day 0 is 01/01/1904 and there is no false leap day to correct.
    date = QDate(1904, 1, 1).addDays(static_cast<qint64>(days));
  } else if (days >= 61) {
    // The base is one day earlier than for low serials, to absorb the 29/02/1900 that was counted:
    // 61 gives 01/03/1900.
    date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  } else if (days == 60) {
    date = QDate(1900, 2, 28);  // the 29/02/1900 the program counts but that never was
  } else {
    // Before the false leap day, serial 1 is 01/01/1900 and 59 is 28/02/1900.
    date = QDate(1899, 12, 31).addDays(static_cast<qint64>(days));
  }
  return QDateTime(date, QTime(0, 0).addMSecs(static_cast<int>(millis)), Qt::UTC);
}

QString DecodeEscapes(const QString& text) {
  // Most work is avoided here for text without any escape, which is returned as it is.
  if (!text.contains(QLatin1String("_x"))) return text;
  static const QRegularExpression kEscape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
  QString result;
  qsizetype last = 0;
  // Matches do not overlap, which is how a literal escape survives: in "_x005F_x0041_" the first
  // seven characters become an underscore, and the rest no longer matches, leaving "_x0041_".
  // Alone, "_x0041_" becomes "A".
  for (QRegularExpressionMatchIterator it = kEscape.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    result += QStringView(text).mid(last, match.capturedStart() - last);
    // Each escape gives one UTF-16 unit, so a surrogate pair written as two escapes comes together
    // again in the result.
    result += QChar(static_cast<char16_t>(match.captured(1).toUInt(nullptr, 16)));
    last = match.capturedEnd();
  }
  // Adds the text after the last match, or the whole text when nothing matched.
  result += QStringView(text).mid(last);
  return result;
}

}  // namespace platform::spreadsheet::detail
