// Utilities of both programs that need no database: SQL text building,
// dates, texts, files and paths, opening documents and the wait cursor.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace common {

// ---- SQL condition text -------------------------------------------------
void AnadirWhere(QString& condicion);  // "" -> " Where ", otherwise + " and "
void AnadirAnd(QString& condicion);    // + " and " unless empty
void AnadirOr(QString& condicion);     // + " or " unless empty
// "yyyy-mm-dd"; the callers add the quotes. A null date is day zero, 1899-12-30.
QString FechaSql(const QDate& fecha);
QString FechaSql(const QDateTime& fecha);

// ---- Dates --------------------------------------------------------------
// Whole calendar days from the first date to the second (second - first),
// times of day dropped; negative when the second is earlier.
int DiasEntre(const QDate& primera, const QDate& segunda);
int DiasEntre(const QDateTime& primera, const QDateTime& segunda);
// The days left until a date from a reference day (fecha - referencia): 0 on
// the day, negative once it has passed. The notices and the next due read
// this; DiasEntre(a, b) is the other way round (b - a).
int DiasRestantes(const QDate& fecha, const QDate& referencia);
int AnioDeFecha(const QDate& fecha);
// Whole years from the first date to the second; 0 when the second is not later.
int AniosEntre(const QDate& primera, const QDate& segunda);
// "hoy", "falta 1 día", "faltan 3 días", "hace 2 días" for the days from the
// reference to the date; with mayuscula the first letter is a capital.
void TextoPlazo(bool mayuscula, QString& texto, const QDate& referencia, const QDate& fecha);
QString TextoPlazo(bool mayuscula, const QDate& referencia, const QDate& fecha);
// "2 años y 3 meses", "1 mes", "Menos de 1 mes"; "- ..." when posterior < anterior.
QString TextoDuracion(const QDate& posterior, const QDate& anterior);
// True for "", "  /  /    " and "__/__/____".
bool FechaEnBlanco(const QString& texto);
QString NombreMesFecha(const QDate& fecha, bool mayuscula);  // "enero" / "Enero"
// "5-Ene-2024" ("Ene-5-2024" with mesPrimero); "" for a null date.
QString FechaTextoCorto(const QDate& fecha, bool mesPrimero = false);
// "17 de Junio de 2004" ("Junio 17 de 2004" with mesPrimero); "" for a null date.
QString FechaLarga(const QDate& fecha, bool mesPrimero = false);

// ---- Texts --------------------------------------------------------------
QString MayusculasAcentos(const QString& texto);
QString MinusculasAcentos(const QString& texto);
QString PrimeraMayuscula(const QString& texto);
// The control letter of a Spanish tax number; negative numbers use their
// absolute value.
QChar LetraNif(long long numero);
// "192.168.1.5" -> "192.168.001.005"; "000.000.000.000" -> ""; anything that
// is not four numbers 0..255 is returned unchanged.
QString FormatearIp(const QString& ip);
// "192.168.001.005" -> "192.168.1.5"; "" stays ""; bad input unchanged.
QString NormalizarIp(const QString& ip);
// True for four numbers 0..255 separated by dots ("192.168.001.005" too);
// blanks may stand before each number and after the first three, not after
// the last.
bool EsIpValida(const QString& ip);
// The computer's host name and its first IPv4 address that is up and not
// loopback, in "192.168.001.005" form. False (address empty) when the machine
// has none; the error text then says why.
bool ObtenerIpLocal(QString& host, QString& direccion, QString& error);
// Sets (activo) or clears the bit `bit` (0..7; others change nothing) of `valor`.
void CambiarBit(std::uint8_t& valor, int bit, bool activo);

// ---- Files and paths ----------------------------------------------------
QString DirectorioPrograma();  // without a trailing separator
// The executable's file name, with or without its extension.
QString NombrePrograma(bool conExtension);
// True when the path names an existing file or folder.
bool FicheroExiste(const QString& ruta);
// Joins a folder and a name with one "/" (a "\" is taken as "/"), trims,
// removes doubled separators and makes the path absolute.
QString UnirRuta(const QString& carpeta, const QString& nombre);
// Deletes the files of the folder matching the mask (wildcards * and ?, case
// ignored); to the trash with papelera. The number of files removed.
int BorrarFicheros(const QString& carpeta, const QString& mascara, bool papelera);
// Copies the matching files, overwriting; the destination folder is created.
// The number of files copied; a file that cannot be copied leaves any older
// copy at the destination intact.
int CopiarFicheros(const QString& origen, const QString& mascara, const QString& destino);
// Adds the entries matching the mask ("folder/*.DAT", or a bare mask for the
// current folder) to the list, sorted by name: full paths or bare names,
// with or without extension, folders only when asked.
void ListarFicheros(const QString& mascara, QStringList& lista, bool rutaCompleta, bool conExtension,
                    bool incluirCarpetas);
// True when the folder (a drive's root on the original platform) can be read.
bool UnidadPreparada(const QString& raiz);
// Opens a file or folder with the desktop's program. Parameters and the show
// command have no meaning here; the working folder is ignored. A failure is
// not reported: false is returned.
bool AbrirDocumento(const QString& destino, const QString& parametros = QString(),
                    const QString& carpeta = QString(), int modo = 1);

// ---- Wait cursor --------------------------------------------------------
constexpr int crHourGlass = -11;
constexpr int crSQLWait = -17;
void CambiarCursor(int cursor);
void RestaurarCursor();

}  // namespace common
