#include "app/kit/exportar_excel.h"

#include <QFile>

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

std::vector<std::vector<ss::TCell>> CeldasExcel(const std::vector<TColumnaExcel>& columnas,
                                                const std::vector<TFilaExcel>& filas) {
  std::vector<std::vector<ss::TCell>> celdas;
  celdas.reserve(filas.size());
  for (const TFilaExcel& f : filas) {
    std::vector<ss::TCell> fila;
    fila.reserve(columnas.size());
    for (std::size_t i = 0; i < columnas.size(); ++i) {
      fila.push_back(Celda(columnas[i], i < f.size() ? f[i] : TValorExcel{}));
    }
    celdas.push_back(std::move(fila));
  }
  return celdas;
}

TResultadoExcel ExportarExcel(const TExportacionExcel& e, QString* ruta) {
  QString archivo;
  bool existia = true;
  try {
    std::vector<TFilaExcel> filas;
    {
      TFaseProgreso fase(e.progreso, TTituloProgreso::Actualizando);
      filas = e.reunir([&fase] { fase.Avanzar(); });
    }
    if (filas.empty()) {
      common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("No hay datos para generar el archivo Excel"),
                             common::TipoMensaje::Atencion);
      return TResultadoExcel::SinDatos;
    }
    const QString elegido = e.elegir ? e.elegir() : QString();
    if (elegido.isEmpty()) return TResultadoExcel::SinArchivo;
    archivo = ss::XlsxFileName(elegido);
    existia = QFile::exists(archivo);
    ss::TVectorRowSource fuente(ColumnasExcel(e.columnas), CeldasExcel(e.columnas, filas));
    {
      TFaseProgreso fase(e.progreso, TTituloProgreso::PasaExcel);
      ss::TExportOptions opciones;
      opciones.onRowWritten = [&fase] { fase.Avanzar(); };
      ss::ExportRows(archivo, fuente, opciones);
    }
    if (ruta) *ruta = archivo;
    if (e.abrir) e.abrir->Open(archivo);
    return TResultadoExcel::Escrito;
  } catch (...) {
    // A workbook this run began is not left half written.
    if (!archivo.isEmpty() && !existia) QFile::remove(archivo);
    common::MostrarMensaje(QString(), QStringLiteral("No se ha podido crear el Archivo Excel."),
                           common::TipoMensaje::Informacion);
    common::tExcepcion::Procesar(std::current_exception(), QString());
    return TResultadoExcel::Fallo;
  }
}

}  // namespace kit
