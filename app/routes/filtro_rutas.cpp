/*
 * Keeps the routes page's filter, sort order, active tabs and panel height in one section of an
 * ini file. Leer loads them together, and each Guardar method updates the member and writes it to
 * the file at once, under the same limits that Leer applies. Sorting is delegated to orden_, which
 * works from the column table below.
 */
#include "app/routes/filtro_rutas.h"

#include <algorithm>

#include "platform/ini_file.h"

namespace routes {

namespace {

// Ties a grid column to its index name and sort field; ClicTitulo refuses a column that is not
// listed here.
constexpr kit::TOrdenColumna kOrdenesRutas[] = {{"S_EXPEDIENTE", "Orden_Expediente", "S_Expediente"},
                                                {"S_SERVICIO", "Orden_Servicio", "S_Servicio"},
                                                {"S_CONDUCTOR", "Orden_Conductor", "S_Conductor"},
                                                {"FECHA_SALE", "Orden_Fecha", "Fecha_Sale"}};

// Must write the format that FechaAjusteRutas parses. An invalid date is saved as empty text and
// reads back as no date.
QString TextoFechaAjuste(const QDate& fecha) { return fecha.isValid() ? fecha.toString("dd/MM/yyyy") : QString(); }

}  // namespace

QDate FechaAjusteRutas(const QString& texto) {
  const QString t = texto.trimmed();
  // Text with no digit, such as a mask holding only slashes, counts as no date. 31/02/2024 passes
  // this test but still yields an invalid date from the parse.
  if (!std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) return {};
  return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

// orden_ takes the member seccion_, since the parameter has been moved from; seccion_ must
// therefore stay declared before orden_ in the class.
TAjustesRutas::TAjustesRutas(QString rutaIni, QString seccion)
    : ini_(std::move(rutaIni)),
      seccion_(std::move(seccion)),
      orden_(seccion_, QStringLiteral("OrdenIndice"), kOrdenesRutas) {}

void TAjustesRutas::Leer() {
  {
    const platform::TIniFile ini(ini_);
    filtro_.Conductor = std::max(0, ini.ReadInteger(seccion_, "Conductor", 0));
    filtro_.Servicio = std::max(0, ini.ReadInteger(seccion_, "Servicio", 0));
    filtro_.Desde = FechaAjusteRutas(ini.ReadString(seccion_, "FechaDel", QString()));
    filtro_.Hasta = FechaAjusteRutas(ini.ReadString(seccion_, "FechaAl", QString()));
    // Limits a stored tab index to the accepted range: 9 becomes 5 and -1 becomes 0.
    info_ = std::clamp(ini.ReadInteger(seccion_, "PcInfoActiva", 0), 0, 5);
    combus_ = std::clamp(ini.ReadInteger(seccion_, "PcCombusActiva", 0), 0, 2);
    altura_ = std::max(0, ini.ReadInteger(seccion_, "PnlBdAux", 0));
    indice_combus_ = ini.ReadString(seccion_, "IndiceCombusRuta", QString());
  }
  orden_.Leer(ini_);
}

void TAjustesRutas::Escribir(const char* clave, const QString& valor) const {
  platform::TIniFile ini(ini_);
  ini.WriteString(seccion_, QString::fromLatin1(clave), valor);
}

void TAjustesRutas::GuardarFiltro(const TFiltroRutas& filtro) {
  filtro_ = filtro;
  filtro_.Conductor = std::max(0, filtro_.Conductor);
  filtro_.Servicio = std::max(0, filtro_.Servicio);
  Escribir("Conductor", QString::number(filtro_.Conductor));
  Escribir("Servicio", QString::number(filtro_.Servicio));
  Escribir("FechaDel", TextoFechaAjuste(filtro_.Desde));
  Escribir("FechaAl", TextoFechaAjuste(filtro_.Hasta));
}

bool TAjustesRutas::ClicTitulo(const QString& columna) {
  if (kit::OrdenDeColumna(kOrdenesRutas, columna) == nullptr) return false;
  const QString antes = orden_.Indice();
  orden_.Elegir(columna, ini_);
  // True only when the click changed the index, so a caller can tell whether the order moved.
  return antes != orden_.Indice();
}

std::string TAjustesRutas::OrdenarPor() const {
  // With no column chosen, Codigo settles the order of sheets that leave on the same date.
  return orden_.Indice().isEmpty() ? std::string("Fecha_Sale, Codigo") : kit::OrdenarPor(kOrdenesRutas, orden_.Indice());
}

bool TAjustesRutas::EsColumnaOrden(const QString& columna) const {
  const kit::TOrdenColumna* o = kit::OrdenDeColumna(kOrdenesRutas, columna);
  return o != nullptr && orden_.Indice() == QLatin1String(o->indice);
}

void TAjustesRutas::GuardarPestanaInfo(int indice) {
  info_ = std::clamp(indice, 0, 5);
  Escribir("PcInfoActiva", QString::number(info_));
}

void TAjustesRutas::GuardarPestanaCombus(int indice) {
  combus_ = std::clamp(indice, 0, 2);
  Escribir("PcCombusActiva", QString::number(combus_));
}

void TAjustesRutas::GuardarAlturaPanel(int altura) {
  // A negative height is kept and saved as 0.
  altura_ = std::max(0, altura);
  Escribir("PnlBdAux", QString::number(altura_));
}

}  // namespace routes
