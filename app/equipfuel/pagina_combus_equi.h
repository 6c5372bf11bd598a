// The machines' fuel page (page 58): for one machine, its fuel sheets (one
// per fuel it uses, by order), the refuellings of the active sheet's line
// that match the page's criteria, and their totals (litres, amount, hours
// worked, litres per hour). Everything is read by the machine's code; the
// window binds to it.
//
// Config.ini, section "CombusEqui": Combustible, DepositoCombus,
// SurtidorCombus, FormaPago, ReposPor (codes, "0" when not set), FechaDel,
// FechaAl ("dd/mm/yyyy" or empty), PaginaControl (the active sheet),
// OrdenIndice1..3 (each sheet's order: "Orden_FechaN", "Orden_DepositoN",
// "Forma_PagoN", "Orden_ReposPorN"; empty: by date) and PnlEquipos (the
// machines panel's width, 375 to 760). The machines' order is the
// equipment pages' one (section "EquiposVehi", IndiceEquipo).
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/consumo_combus.h"
#include "app/calc/pestanas_combus.h"
#include "app/lists/filtros_combustible.h"

namespace engine {
class TDataSet;
}
namespace warehouse {
struct TClavesFiltro;
}
namespace equipos {
class TPaginaEquipos;
}

namespace equipfuel {

inline constexpr std::uint8_t kPaginaCombusEqui = 58;
inline constexpr int kAnchoMinEquiposCombusEqui = 375;
inline constexpr int kAnchoMaxEquiposCombusEqui = 760;

// One row of a sheet: the fields of the sheet's line.
// The machine fuel filter's keys under Config.ini section `seccion`
// ("CombusEqui": the page's, "HistoCombusEqui": the history's):
// Combustible, DepositoCombus, SurtidorCombus, FormaPago, ReposPor,
// FechaDel and FechaAl.
warehouse::TClavesFiltro ClavesFiltroCombusEqui(const char* seccion, app::lists::TCriteriosCombus& f);

struct TFilaCombusEqui {
  int codigo = 0;
  QDate fecha;
  std::optional<double> horas_ant, horas_act, horas_trabajo, cantidad, precio, importe, tipo_descuento, descuento,
      total, consumo;
  QString propio, deposito, surtidor, forma_pago, repos_por;
};

// The rows of a refuelling table (CombusEqui, HistoCombusEqui) a condition
// (without " Where ") selects, with the fields of one line, by date (or
// first by the line's field `primero`: "S_DEPOSITO", "S_FORMAPAGO",
// "S_REPOS_POR").
std::vector<TFilaCombusEqui> LeerFilasCombusEqui(const calc::CalcContext& ctx, const std::string& tabla,
                                                const QString& condicion, int linea, const std::string& primero = {});

// The program's search (`buscar`) over those rows, standing on `actual`
// (CODIGO): the CODIGO of the row found, 0 when none (or no rows).
int BuscarFilaCombusEqui(const calc::CalcContext& ctx, const std::string& tabla, const QString& condicion, int linea,
                         int actual, const std::function<bool(engine::TDataSet&)>& buscar,
                         const std::string& primero = {});

class TPaginaCombusEqui {
 public:
  // ini: the workstation's Config.ini (empty: nothing read or saved).
  explicit TPaginaCombusEqui(const calc::CalcContext& ctx, QString ini = {}) : ctx_(ctx), ini_(std::move(ini)) {}

  // Showing the page: the criteria, the active sheet, the sheets' orders
  // and the machines panel's width read again.
  void LeerConfiguracion();

  // The machines panel's width, within its limits (nothing saved: the
  // narrowest); the splitter moved (saved within them).
  int AnchoEquipos() const { return ancho_equipos_; }
  void MoverEquipos(int ancho);

  // The machine shown (0: none); its sheets, keeping the active one when
  // it is still shown.
  void Equipo(int equipo);
  int EquipoActual() const { return equipo_; }
  const calc::TPaginas& Paginas() const { return paginas_; }
  // The active sheet (0..2, -1 none) and its fuel line (1..3, 0 none).
  void ActivarPagina(int pagina);
  int PaginaActiva() const { return paginas_.activa; }
  int Linea() const { return paginas_.activa >= 0 ? paginas_.activa + 1 : 0; }

  app::lists::TCriteriosCombus& Criterios() { return criterios_; }
  const app::lists::TCriteriosCombus& Criterios() const { return criterios_; }
  // The criteria as the calculations and the editor take them.
  calc::TFiltroCombus FiltroCalculo() const;
  bool HayFiltro() const;
  // The criteria dialog's Aceptar (its copy becomes the page's, saved);
  // "Eliminar Filtro" (all cleared, saved).
  void FiltroAceptado(const app::lists::TCriteriosCombus& criterios);
  void EliminarFiltro() { FiltroAceptado({}); }

  // A click on a title of the active sheet's grid (its column 0..15): the
  // date, tank, payment and refueller columns order the sheet (saved);
  // true when the order changed.
  bool ClickTitulo(int columna);
  const QString& Orden(int linea) const { return orden_[static_cast<std::size_t>(linea - 1)]; }

  // The active sheet's refuellings in its order; none without a sheet.
  std::vector<TFilaCombusEqui> Filas() const;
  // Their totals, written into the local ConsuMedioEqui row too.
  calc::ConsumptionFigures Totales() const;

  // " Matrícula: ...,  Código: ...,  Horas: ..." of the machine.
  QString LineaInfo() const;
  // Adding needs the create right and a machine with fuels; editing and
  // deleting the modify or delete right and a listed refuelling. False,
  // after the message, when refused.
  bool PuedeAnadir() const;
  bool PuedeEditar(std::size_t filas) const;
  bool PuedeEliminar(std::size_t filas) const;
  static QString TextoSinCombustibles(const QString& marca, const QString& modelo, const QString& matricula);

 private:
  void GuardarCriterios() const;

  calc::CalcContext ctx_;
  QString ini_;
  int equipo_ = 0;
  calc::FuelPageSet lineas_;
  calc::TPaginas paginas_;
  app::lists::TCriteriosCombus criterios_;
  std::array<QString, 3> orden_;
  int ancho_equipos_ = kAnchoMinEquiposCombusEqui;
};

}  // namespace equipfuel
