#include "app/kit/exportar_excel.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <utility>

#include "common/excepciones.h"
#include "common/mensajes.h"

namespace kit {

namespace ss = platform::spreadsheet;

namespace {

ss::TCell Celda(const TColumnaExcel& c, const TValorExcel& v) {
  switch (c.clase) {
    case TColumnaExcel::TClase::Numero:
      if (const double* n = std::get_if<double>(&v)) return ss::TCell::Number(*n);
      return {};
    case TColumnaExcel::TClase::Fecha:
      if (const QDate* d = std::get_if<QDate>(&v); d && d->isValid()) return ss::TCell::Date(*d);
      return {};
    case TColumnaExcel::TClase::Hora:
      if (const QTime* h = std::get_if<QTime>(&v); h && h->isValid()) return ss::TCell::Text(h->toString("hh:mm"));
      return {};
    case TColumnaExcel::TClase::Texto:
      if (const QString* t = std::get_if<QString>(&v)) return ss::TCell::Text(c.ancho > 0 ? t->left(c.ancho) : *t);
      return ss::TCell::Text({});
  }
  return {};
}

}  // namespace

std::vector<ss::TExportColumn> ColumnasExcel(const std::vector<TColumnaExcel>& columnas) {
  std::vector<ss::TExportColumn> r;
  r.reserve(columnas.size());
  for (const TColumnaExcel& c : columnas) {
    switch (c.clase) {
      case TColumnaExcel::TClase::Numero:
        r.emplace_back(c.titulo, ss::TColumnKind::Float, ss::TAlign::Right, c.formato);
        break;
      case TColumnaExcel::TClase::Fecha:
        r.emplace_back(c.titulo, ss::TColumnKind::Date, ss::TAlign::Left);
        break;
      case TColumnaExcel::TClase::Hora:
      case TColumnaExcel::TClase::Texto:
        r.emplace_back(c.titulo, ss::TColumnKind::Text, ss::TAlign::Left);
        break;
    }
  }
  return r;
}

namespace {

std::vector<ss::TCell> CeldasFila(const std::vector<TColumnaExcel>& columnas, const TFilaExcel& f) {
  std::vector<ss::TCell> fila;
  fila.reserve(columnas.size());
  for (std::size_t i = 0; i < columnas.size(); ++i) fila.push_back(Celda(columnas[i], i < f.size() ? f[i] : TValorExcel{}));
  return fila;
}

// The gathered rows as the workbook takes them, each made into cells when
// it is written (the rows are not copied into cells all at once).
class TFuenteFilasExcel final : public ss::IRowSource {
 public:
  TFuenteFilasExcel(const std::vector<TColumnaExcel>& columnas, const std::vector<TFilaExcel>& filas)
      : columnas_(columnas), filas_(filas) {}
  std::vector<ss::TExportColumn> Columns() const override { return ColumnasExcel(columnas_); }
  bool Fetch(std::vector<ss::TCell>& fila) override {
    if (siguiente_ >= filas_.size()) return false;
    fila = CeldasFila(columnas_, filas_[siguiente_++]);
    return true;
  }

 private:
  const std::vector<TColumnaExcel>& columnas_;
  const std::vector<TFilaExcel>& filas_;
  std::size_t siguiente_ = 0;
};

// Puts the finished workbook `desde` at `hasta`: moved when both are on one
// disk, else copied beside `hasta` and moved over it, so `hasta` is never
// left half written.
void ColocarLibro(const QString& desde, const QString& hasta) {
  if (std::rename(QFile::encodeName(desde).constData(), QFile::encodeName(hasta).constData()) == 0) return;
  const QString copia = hasta + QStringLiteral(".tmp");
  QFile::remove(copia);
  if (!QFile::copy(desde, copia) ||
      std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(hasta).constData()) != 0) {
    QFile::remove(copia);
    throw ss::ESpreadsheetError(ss::TSpreadsheetErrorKind::WriteFailed,
                                QStringLiteral("No se pudo guardar \"%1\"").arg(hasta));
  }
}

void AvisarSinDatos() {
  common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para generar el archivo Excel"),
                         common::TipoMensaje::Atencion);
}

// The file asked for, `escribir` writing it there, handed to the opener;
// none chosen: nothing written.
TResultadoExcel EscribirElegido(const TExportacionExcel& e, QString& archivo, bool& existia, QString* ruta,
                                const std::function<void(const QString&)>& escribir) {
  const QString elegido = e.elegir ? e.elegir() : QString();
  if (elegido.isEmpty()) return TResultadoExcel::SinArchivo;
  archivo = ss::XlsxFileName(elegido);
  existia = QFile::exists(archivo);
  escribir(archivo);
  if (ruta) *ruta = archivo;
  if (e.abrir) e.abrir->Open(archivo);
  return TResultadoExcel::Escrito;
}

// The streamed run's rows kept on disk as they are read, so that the
// workbook, named after the file the user then chooses, is written from
// them without holding them in memory. A row: its value count, then per
// value a kind byte (0 none, 1 number, 2 date, 3 time, 4 text) and the
// value as QDataStream writes it.
class TBorradorFilas {
 public:
  explicit TBorradorFilas(const QString& ruta) : archivo_(ruta) {
    if (!archivo_.open(QIODevice::ReadWrite | QIODevice::Truncate))
      throw ss::ESpreadsheetError(ss::TSpreadsheetErrorKind::WriteFailed,
                                  QStringLiteral("No se puede escribir en la carpeta temporal"));
    flujo_.setDevice(&archivo_);
  }

  void Guardar(const TFilaExcel& fila) {
    flujo_ << static_cast<quint32>(fila.size());
    for (const TValorExcel& v : fila) {
      flujo_ << static_cast<quint8>(v.index());
      if (const double* n = std::get_if<double>(&v)) flujo_ << *n;
      else if (const QDate* d = std::get_if<QDate>(&v)) flujo_ << *d;
      else if (const QTime* h = std::get_if<QTime>(&v)) flujo_ << *h;
      else if (const QString* t = std::get_if<QString>(&v)) flujo_ << *t;
    }
    if (flujo_.status() != QDataStream::Ok)
      throw ss::ESpreadsheetError(ss::TSpreadsheetErrorKind::WriteFailed,
                                  QStringLiteral("No se puede escribir en la carpeta temporal"));
    ++filas_;
  }

  int Filas() const { return filas_; }

  // Each row kept, in order, to `fila`.
  void Recorrer(const std::function<void(const TFilaExcel&)>& fila) {
    archivo_.seek(0);
    flujo_.resetStatus();
    TFilaExcel f;
    for (int n = 0; n < filas_; ++n) {
      quint32 valores = 0;
      flujo_ >> valores;
      f.assign(valores, TValorExcel{});
      for (TValorExcel& v : f) {
        quint8 clase = 0;
        flujo_ >> clase;
        switch (clase) {
          case 1: { double x = 0; flujo_ >> x; v = x; break; }
          case 2: { QDate x; flujo_ >> x; v = x; break; }
          case 3: { QTime x; flujo_ >> x; v = x; break; }
          case 4: { QString x; flujo_ >> x; v = std::move(x); break; }
          default: break;
        }
      }
      if (flujo_.status() != QDataStream::Ok)
        throw ss::ESpreadsheetError(ss::TSpreadsheetErrorKind::WriteFailed,
                                    QStringLiteral("No se pueden leer los datos de la carpeta temporal"));
      fila(f);
    }
  }

 private:
  QFile archivo_;
  QDataStream flujo_;
  int filas_ = 0;
};

// The streamed run: each row kept on scratch disk as it is read (one step
// per row, caption "Pasando datos a Excel"); with rows, the file is asked
// for and the workbook written from them under a scratch name, its sheet
// named after the chosen file, then moved there.
TResultadoExcel ExportarRecorriendo(const TExportacionExcel& e, QString& archivo, bool& existia, QString* ruta) {
  QTemporaryDir borrador;
  if (!borrador.isValid())
    throw ss::ESpreadsheetError(ss::TSpreadsheetErrorKind::WriteFailed,
                                QStringLiteral("No se puede escribir en la carpeta temporal"));
  TBorradorFilas filas(borrador.filePath(QStringLiteral("filas.bin")));
  {
    TFaseProgreso fase(e.progreso, TTituloProgreso::PasaExcel);
    e.recorrer([&](const TFilaExcel& f) {
      filas.Guardar(f);
      fase.Avanzar();
    });
  }
  if (filas.Filas() == 0) {
    AvisarSinDatos();
    return TResultadoExcel::SinDatos;
  }
  return EscribirElegido(e, archivo, existia, ruta, [&](const QString& destino) {
    const QString libro = borrador.filePath(QStringLiteral("libro.xlsx"));
    {
      ss::TExportOptions opciones;
      opciones.sheetName = ss::SheetNameFromFileName(destino);
      ss::TRowExporter escritor(libro, ColumnasExcel(e.columnas), opciones);
      filas.Recorrer([&](const TFilaExcel& f) { escritor.Add(CeldasFila(e.columnas, f)); });
      escritor.Save();
    }
    ColocarLibro(libro, destino);
  });
}

}  // namespace

std::vector<std::vector<ss::TCell>> CeldasExcel(const std::vector<TColumnaExcel>& columnas,
                                                const std::vector<TFilaExcel>& filas) {
  std::vector<std::vector<ss::TCell>> celdas;
  celdas.reserve(filas.size());
  for (const TFilaExcel& f : filas) celdas.push_back(CeldasFila(columnas, f));
  return celdas;
}

TResultadoExcel ExportarExcel(const TExportacionExcel& e, QString* ruta) {
  QString archivo;
  bool existia = true;
  try {
    if (e.recorrer) return ExportarRecorriendo(e, archivo, existia, ruta);
    std::vector<TFilaExcel> filas;
    {
      TFaseProgreso fase(e.progreso, TTituloProgreso::Actualizando);
      filas = e.reunir([&fase] { fase.Avanzar(); });
    }
    if (filas.empty()) {
      AvisarSinDatos();
      return TResultadoExcel::SinDatos;
    }
    return EscribirElegido(e, archivo, existia, ruta, [&](const QString& destino) {
      TFuenteFilasExcel fuente(e.columnas, filas);
      TFaseProgreso fase(e.progreso, TTituloProgreso::PasaExcel);
      ss::TExportOptions opciones;
      opciones.onRowWritten = [&fase] { fase.Avanzar(); };
      ss::ExportRows(destino, fuente, opciones);
    });
  } catch (const ECanceladoProgreso&) {
    // Stopped by the user: nothing written, nothing to report.
    if (!archivo.isEmpty() && !existia) QFile::remove(archivo);
    return TResultadoExcel::Detenido;
  } catch (...) {
    // A workbook this run began is not left half written.
    if (!archivo.isEmpty() && !existia) QFile::remove(archivo);
    common::MostrarMensaje(QString(), QStringLiteral("No se ha podido crear el Archivo Excel."),
                           common::TipoMensaje::Informacion);
    common::tExcepcion::Procesar(std::current_exception(), QString());
    return TResultadoExcel::Fallo;
  }
}

TResultadoExcel ExportarFilasExcel(std::vector<TColumnaExcel> columnas,
                                   std::function<std::vector<TFilaExcel>(const std::function<void()>& paso)> reunir,
                                   std::function<QString()> elegir, platform::spreadsheet::IDocumentOpener* abrir,
                                   QString* ruta, IProgreso* progreso) {
  TExportacionExcel e;
  e.columnas = std::move(columnas);
  e.reunir = std::move(reunir);
  e.elegir = std::move(elegir);
  e.abrir = abrir;
  e.progreso = progreso;
  return ExportarExcel(e, ruta);
}

}  // namespace kit
