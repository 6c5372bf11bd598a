/*
 * Finds, joins, copies, deletes, lists and opens files and folders through Qt. Folders, masks with
 * a path and documents to open first have their "\" turned into "/", the separator Qt works with.
 * Deleting, copying and listing share one search, so they match names by the same rules. Failures
 * are reported only through the returned count or bool, and a file that fails does not stop the
 * ones after it.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/util_sistema.h"
#include "platform/desktop.h"

namespace common {

namespace {

// Takes its own copy, because replace changes the string in place.
QString Barras(QString s) { return s.replace(u'\\', u'/'); }

QFileInfoList Coincidencias(const QString& carpeta, const QString& mascara, QDir::Filters filtros) {
  QDir dir(carpeta);
  // Hidden and system entries are matched too; QDir ignores case in the mask unless told
  // otherwise.
  return dir.entryInfoList(QStringList{mascara}, filtros | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
}

}  // namespace

QString DirectorioPrograma() {
  QString d = QCoreApplication::applicationDirPath();
  while (d.size() > 1 && d.endsWith(u'/')) d.chop(1);
  return d;
}

QString NombrePrograma(bool conExtension) {
  const QFileInfo programa(QCoreApplication::applicationFilePath());
  // completeBaseName drops only the last extension: "a.b.exe" gives "a.b".
  return conExtension ? programa.fileName() : programa.completeBaseName();
}

bool FicheroExiste(const QString& ruta) { return !ruta.isEmpty() && QFileInfo::exists(ruta); }

QString UnirRuta(const QString& carpeta, const QString& nombre) {
  QString c = Barras(carpeta.trimmed());
  const QString n = Barras(nombre.trimmed());
  // "/datos\" and "/a.txt" first give "/datos//a.txt", which the loop reduces to "/datos/a.txt".
  // With an empty folder the name is taken from the current directory.
  QString r = c.isEmpty() || c.endsWith(u'/') ? c + n : c + u'/' + n;
  while (r.contains(QLatin1String("//"))) r.replace(QLatin1String("//"), QLatin1String("/"));
  return QDir::cleanPath(QFileInfo(r).absoluteFilePath());
}

int BorrarFicheros(const QString& carpeta, const QString& mascara, bool papelera) {
  int n = 0;
  for (const QFileInfo& f : Coincidencias(Barras(carpeta), mascara, QDir::Files)) {
    QFile file(f.absoluteFilePath());
    if (papelera ? file.moveToTrash() : file.remove()) ++n;
  }
  return n;
}

int CopiarFicheros(const QString& origen, const QString& mascara, const QString& destino) {
  const QFileInfoList lista = Coincidencias(Barras(origen), mascara, QDir::Files);
  if (lista.isEmpty()) return 0;
  QDir dest(Barras(destino));
  // Creates missing parent folders too, and runs only once something matched, so an empty match
  // leaves no new folder behind.
  if (!dest.mkpath(QStringLiteral("."))) return 0;
  int n = 0;
  for (const QFileInfo& f : lista) {
    const QString final = dest.filePath(f.fileName());
    if (QFileInfo(final).canonicalFilePath() == f.canonicalFilePath()) continue;  // same file
    // Copy beside the target first, so a failed copy never destroys the old one.
    const QString temporal = final + QStringLiteral(".copia~");
    // QFile::copy refuses to overwrite, so a leftover temporary file would block the copy.
    QFile::remove(temporal);
    if (!QFile::copy(f.absoluteFilePath(), temporal)) continue;
    // QFile::rename does not replace an existing file either, so the old one has to go first.
    QFile::remove(final);
    if (QFile::rename(temporal, final)) ++n;
    else QFile::remove(temporal);
  }
  return n;
}

void ListarFicheros(const QString& mascara, QStringList& lista, bool rutaCompleta, bool conExtension,
                    bool incluirCarpetas) {
  const QFileInfo m(Barras(mascara));
  const QString carpeta = Barras(mascara).contains(u'/') ? m.path() : QDir::currentPath();
  QDir::Filters filtros = QDir::Files;
  if (incluirCarpetas) filtros |= QDir::Dirs | QDir::NoDotAndDotDot;
  for (const QFileInfo& f : Coincidencias(carpeta, m.fileName(), filtros)) {
    // Folders keep their full name in either mode, as the dot in "v1.2" does not start an
    // extension.
    QString nombre = conExtension || f.isDir() ? f.fileName() : f.completeBaseName();
    lista << (rutaCompleta ? QDir(f.absolutePath()).filePath(nombre) : nombre);
  }
}

bool UnidadPreparada(const QString& raiz) {
  const QFileInfo f(Barras(raiz));
  return !raiz.trimmed().isEmpty() && f.isDir() && f.isReadable();
}

bool AbrirDocumento(const QString& destino, const QString& /*parametros*/, const QString& /*carpeta*/,
                    int /*modo*/) {
  const QString ruta = Barras(destino.trimmed());
  // Addresses are told apart by their text before the disk is consulted; a path that is not a
  // folder, even a missing one, goes to OpenDocument.
  if (ruta.contains(QLatin1String("://")) || ruta.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
    return platform::OpenWebAddress(ruta);
  return QFileInfo(ruta).isDir() ? platform::OpenFolder(ruta) : platform::OpenDocument(ruta);
}

}  // namespace common
