// The route history screen ("Histórico de Rutas", page code 50 while it is
// open), without its window: the archived vehicles under the vehicle-history
// filter in the order a title click chose (HistoMatri / IndiceMatri), the
// archived sheets of the current one within the route-history criteria
// (driver, service, departure dates; section "HistoRutas" with the routes
// page's keys) in their own order, the current sheet's itinerary and
// expense lines, the total line, and the deletions (one sheet with its
// lines; the archived vehicle with all its history).
#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "app/kit/criterios_historico.h"
#include "app/kit/pagina_documento.h"
#include "app/routes/filtro_rutas.h"
#include "app/routes/pagina_rutas.h"

namespace routes {

inline constexpr std::uint8_t kPaginaHistoRutas = 50;

class TPaginaHistoRutas {
 public:
  TPaginaHistoRutas(const calc::CalcContext& ctx, QString rutaIni);
  // Gives the page code back when still open.
  ~TPaginaHistoRutas();

  void Mostrar();
  void Cerrar();
  void ElegirVehiculo(int codMatri);
  // The current archived sheet (its HistoRutas CODIGO).
  void ElegirHoja(int codigo);
  // The main window's vehicle-history filter changed: listed again.
  void RefrescarVehiculos();

  const std::vector<kit::TVehiculoHisto>& Vehiculos() const { return vehiculos_; }
  int Vehiculo() const { return vehiculo_; }
  const std::vector<TFilaRuta>& Hojas() const { return hojas_; }
  int Hoja() const { return hoja_; }
  const std::vector<TFilaRuta>& Itinerarios() const { return itinerarios_; }
  const std::vector<TFilaRuta>& Gastos() const { return gastos_; }
  const std::vector<TFilaRuta>& Combustible() const { return combustible_; }
  // The current archived sheet's code before the move (its lines' COD_RUTA).
  int CodRuta() const { return cod_ruta_; }
  // The fuel tab (0 to 2) and the detail tab in front, kept in "HistoRutas".
  void GuardarPestanaCombus(int indice) { ajustes_.GuardarPestanaCombus(indice); }
  void GuardarPestanaInfo(int indice) { ajustes_.GuardarPestanaInfo(indice); }
  // The current archived sheet's scanned documents (ANVERSO, REVERSO).
  const std::pair<QString, QString>& Documentos() const { return documentos_; }
  QString Total() const { return total_; }  // "Total Ruta: 65,00  "
  QString Info() const { return info_; }    // " Histórico de Rutas - " + the vehicle
  const TAjustesRutas& Ajustes() const { return ajustes_; }
  const QString& IndiceMatri() const { return orden_matri_.Indice(); }
  const app::shell::TFiltroVehiculos& FiltroVehiculos() const { return filtro_vehiculos_; }

  // Title clicks (the column's field): the sheets by S_EXPEDIENTE,
  // S_CONDUCTOR, S_SERVICIO or FECHA_SALE; the vehicles by MATRICULA,
  // COD_UNIDAD, S_TIPOVEHI or S_EMPRESA. Other columns change nothing.
  void ClicTitulo(const QString& columna);
  void ClicTituloMatri(const QString& columna);
  // The filter dialog accepted (kept in "HistoRutas") / removed.
  void AplicarFiltro(const TFiltroRutas& filtro);
  void QuitarFiltro() { AplicarFiltro({}); }

  // "Buscar" / "Repute Busqueda" of the vehicles' menu: `buscar` searches
  // the listed archived vehicles (a data set of HistoMatriculas, on the
  // current vehicle); the vehicle it stops on becomes current with its
  // sheets. True when found.
  bool Buscar(const std::function<bool(engine::TDataSet&)>& buscar);

  // "Eliminar registro": the delete right, "La base de datos de Histórico
  // de Rutas está vacía." with nothing listed, the question; the sheet with
  // its lines. True when deleted.
  bool EliminarHoja();
  // "Eliminar" of the vehicles: the archived vehicle with all its history.
  bool EliminarMatricula();

 private:
  void LeerHojas();

  calc::CalcContext ctx_;
  QString ini_;
  TAjustesRutas ajustes_;
  kit::TOrdenColumnas orden_matri_;
  kit::TPantallaHistorico pantalla_;
  app::shell::TFiltroVehiculos filtro_vehiculos_;
  std::vector<kit::TVehiculoHisto> vehiculos_;
  std::vector<TFilaRuta> hojas_, itinerarios_, gastos_, combustible_;
  std::pair<QString, QString> documentos_;
  int vehiculo_ = 0, hoja_ = 0, cod_ruta_ = 0;
  QString total_, info_;
};

}  // namespace routes
