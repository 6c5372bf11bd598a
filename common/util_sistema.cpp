/*
 * Builds SQL condition text, works out and words dates, converts texts and IPv4 addresses, and
 * sets the wait cursor. Invalid dates follow two rules: the day counts, the year and the SQL text
 * take them as day zero, while the functions that write a month name return an empty text. The
 * period texts are built on DiasEntre and the small plural helpers, and the two address converters
 * share one parser, which is looser than EsIpValida. Only the cursor functions touch state outside
 * their arguments, namely Qt's stack of override cursors.
 */
#include "common/util_sistema.h"

#include <QCursor>
#include <QGuiApplication>
#include <cstdlib>
#include <vector>

namespace common {

namespace {

// Stands in for an invalid date, so a count from an empty date to 1900-01-01 gives 2 days.
const QDate kDiaCero(1899, 12, 30);

const char16_t* const kMeses[12] = {u"enero",  u"febrero", u"marzo",      u"abril",   u"mayo",      u"junio",
                                    u"julio",  u"agosto",  u"septiembre", u"octubre", u"noviembre", u"diciembre"};

QString Dias(int n) { return n == 1 ? QStringLiteral("1 día") : QString::number(n) + QStringLiteral(" días"); }

QString Meses(int n) { return n == 1 ? QStringLiteral("1 mes") : QString::number(n) + QStringLiteral(" meses"); }

QString Anios(int n) { return n == 1 ? QStringLiteral("1 año") : QString::number(n) + QStringLiteral(" años"); }

// The four octets, or an empty list when the text is not an IPv4 address.
std::vector<int> Octetos(const QString& ip) {
  // split keeps empty pieces, so "1..2.3" also gives four parts; the empty one then fails in
  // toInt.
  const QStringList partes = ip.trimmed().split(u'.');
  if (partes.size() != 4) return {};
  std::vector<int> out;
  for (const QString& p : partes) {
    bool ok = false;
    const int v = p.trimmed().toInt(&ok);
    // toInt accepts a sign, and "-0" would even pass the range test as 0, so signs are refused by
    // their character.
    if (!ok || v < 0 || v > 255 || p.trimmed().startsWith(u'+') || p.trimmed().startsWith(u'-')) return {};
    out.push_back(v);
  }
  return out;
}

}  // namespace

// Call it before adding each condition: the first call on an empty text opens the clause, and once
// a condition follows, the next call joins with " and ".
void AnadirWhere(QString& c) { c += c.isEmpty() ? QStringLiteral(" Where ") : QStringLiteral(" and "); }
void AnadirAnd(QString& c) {
  if (!c.isEmpty()) c += QStringLiteral(" and ");
}
void AnadirOr(QString& c) {
  if (!c.isEmpty()) c += QStringLiteral(" or ");
}

QString FechaSql(const QDate& fecha) {
  const QDate d = fecha.isValid() ? fecha : kDiaCero;
  return QStringLiteral("%1-%2-%3")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}
QString FechaSql(const QDateTime& fecha) { return FechaSql(fecha.date()); }

int DiasEntre(const QDate& primera, const QDate& segunda) {
  const QDate a = primera.isValid() ? primera : kDiaCero;
  const QDate b = segunda.isValid() ? segunda : kDiaCero;
  return static_cast<int>(a.daysTo(b));
}
// Only the calendar day counts: from 23:59 to 00:01 of the next day is 1.
int DiasEntre(const QDateTime& primera, const QDateTime& segunda) { return DiasEntre(primera.date(), segunda.date()); }
int DiasRestantes(const QDate& fecha, const QDate& referencia) { return DiasEntre(referencia, fecha); }

int AnioDeFecha(const QDate& fecha) { return (fecha.isValid() ? fecha : kDiaCero).year(); }

int AniosEntre(const QDate& primera, const QDate& segunda) {
  if (!primera.isValid() || !segunda.isValid() || segunda.year() <= primera.year()) return 0;
  int n = segunda.year() - primera.year();
  // The last year is not complete until its month and day are reached: 2000-06-15 to 2024-06-14
  // gives 24, then 23. A start on 29 February completes its year on 1 March when the end year has
  // no such day.
  if (segunda.month() < primera.month() || (segunda.month() == primera.month() && segunda.day() < primera.day())) --n;
  return n;
}

QString TextoPlazo(bool mayuscula, const QDate& referencia, const QDate& fecha) {
  // The sign picks the wording: a date two days before the reference gives -2, and -d turns it
  // into "hace 2 días".
  const int d = DiasEntre(referencia, fecha);
  QString t;
  if (d == 0) t = QStringLiteral("hoy");
  else if (d == 1) t = QStringLiteral("falta ") + Dias(1);
  else if (d > 1) t = QStringLiteral("faltan ") + Dias(d);
  else t = QStringLiteral("hace ") + Dias(-d);
  return mayuscula ? PrimeraMayuscula(t) : t;
}
void TextoPlazo(bool mayuscula, QString& texto, const QDate& referencia, const QDate& fecha) {
  texto = TextoPlazo(mayuscula, referencia, fecha);
}

QString TextoDuracion(const QDate& posterior, const QDate& anterior) {
  // The comparison is strict, so the swapped call cannot swap again.
  if (posterior < anterior) return QStringLiteral("- ") + TextoDuracion(anterior, posterior);
  int y = posterior.year() - anterior.year();
  // Borrows a year when the end month comes earlier in the year: November 2021 to February 2024
  // gives 3 - 1 = 2 years and 2 - 11 + 12 = 3 months.
  if (posterior.month() < anterior.month()) --y;
  int m = posterior.month() - anterior.month();
  if (m < 0) m += 12;
  if (y != 0) return Anios(y) + (m > 0 ? QStringLiteral(" y ") + Meses(m) : QString());
  return m == 0 ? QStringLiteral("Menos de 1 mes") : Meses(m);
}

bool FechaEnBlanco(const QString& t) {
  return t.isEmpty() || t == QLatin1String("  /  /    ") || t == QLatin1String("__/__/____");
}

QString NombreMesFecha(const QDate& fecha, bool mayuscula) {
  // This test also guards the table: a valid date has a month from 1 to 12, so the index stays
  // within 0..11.
  if (!fecha.isValid()) return QString();
  const QString n = QString::fromUtf16(kMeses[fecha.month() - 1]);
  return mayuscula ? PrimeraMayuscula(n) : n;
}

QString FechaTextoCorto(const QDate& fecha, bool mesPrimero) {
  if (!fecha.isValid()) return QString();
  const QString mes = NombreMesFecha(fecha, true).left(3);
  const QString dia = QString::number(fecha.day());
  const QString anio = QStringLiteral("%1").arg(fecha.year(), 4, 10, QLatin1Char('0'));
  return mesPrimero ? mes + u'-' + dia + u'-' + anio : dia + u'-' + mes + u'-' + anio;
}

QString MayusculasAcentos(const QString& texto) { return texto.toUpper(); }
QString MinusculasAcentos(const QString& texto) { return texto.toLower(); }
QString PrimeraMayuscula(const QString& texto) {
  if (texto.isEmpty()) return texto;
  return texto.left(1).toUpper() + texto.mid(1);
}

QChar LetraNif(long long numero) {
  static const char kLetras[] = "TRWAGMYFPDXBNJZSQVHLCKE";
  // The remainder runs from 0 to 22, one for each of the 23 letters; without llabs a negative
  // number would give a negative index. For example, 12345678 leaves 14, which is 'Z'.
  return QLatin1Char(kLetras[std::llabs(numero) % 23]);
}

QString FechaLarga(const QDate& fecha, bool mesPrimero) {
  if (!fecha.isValid()) return QString();
  const QString mes = NombreMesFecha(fecha, true);
  const QString dia = QString::number(fecha.day());
  const QString anio = QString::number(fecha.year());
  return mesPrimero ? mes + u' ' + dia + QStringLiteral(" de ") + anio
                    : dia + QStringLiteral(" de ") + mes + QStringLiteral(" de ") + anio;
}

bool EsIpValida(const QString& ip) {
  const QStringList partes = ip.split(u'.');
  if (partes.size() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    QString parte = partes[i];
    // The last number may have blanks before it only.
    if (i < 3) {
      parte = parte.trimmed();
    } else {
      while (!parte.isEmpty() && parte.front().isSpace()) parte.remove(0, 1);
    }
    // The length limit keeps toInt far from overflow and refuses "0001", which Octetos accepts. A
    // blank after the last number survives until the digit test and fails there.
    if (parte.isEmpty() || parte.size() > 3) return false;
    for (const QChar c : parte) {
      if (c < u'0' || c > u'9') return false;
    }
    if (parte.toInt() > 255) return false;
  }
  return true;
}

void CambiarBit(std::uint8_t& valor, int bit, bool activo) {
  if (bit < 0 || bit > 7) return;
  const auto mascara = static_cast<std::uint8_t>(1u << bit);
  // The operators work on int, so each result is cast back to eight bits: setting bit 1 of 5 gives
  // 7, and clearing bit 0 of 7 gives 6.
  valor = activo ? static_cast<std::uint8_t>(valor | mascara) : static_cast<std::uint8_t>(valor & ~mascara);
}

QString FormatearIp(const QString& ip) {
  const std::vector<int> o = Octetos(ip);
  if (o.empty()) return ip;
  if (o[0] == 0 && o[1] == 0 && o[2] == 0 && o[3] == 0) return QString();
  QStringList partes;
  for (int v : o) partes << QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0'));
  return partes.join(u'.');
}

QString NormalizarIp(const QString& ip) {
  if (ip.trimmed().isEmpty()) return QString();
  const std::vector<int> o = Octetos(ip);
  if (o.empty()) return ip;
  QStringList partes;
  for (int v : o) partes << QString::number(v);
  return partes.join(u'.');
}

// Each call pushes one cursor on Qt's stack, so it needs its own RestaurarCursor. Any value other
// than crSQLWait shows the plain wait cursor.
void CambiarCursor(int cursor) {
  QGuiApplication::setOverrideCursor(cursor == crSQLWait ? Qt::BusyCursor : Qt::WaitCursor);
}

void RestaurarCursor() {
  // A call with nothing left to restore does nothing.
  if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace common
