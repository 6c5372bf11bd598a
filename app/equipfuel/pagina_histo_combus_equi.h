// The machines' fuel history (TFormHistoCombusEqui, page code 79 while
// open): the archived machines (HistoEquipos under the archive filter, or
// all of them for "Todos los registros"), the archived refuellings of the
// current one, one sheet per archived fuel (by position), and the totals of
// the active sheet's line. The screen's own criteria are kept in section
// "HistoCombusEqui" of Config.ini (the fuel page's keys).
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/consumo_combus.h"
#include "app/calc/pestanas_combus.h"
#include "app/equipfuel/pagina_combus_equi.h"
#include "app/equipment/histo_trabajos_equipo.h"
#include "app/equipment/orden_histo_equipos.h"
#include "app/kit/orden_columnas.h"
#include "app/lists/filtros_combustible.h"

namespace equipfuel {

inline constexpr std::uint8_t kPaginaHistoCombusEqui = 79;

class TPaginaHistoCombusEqui {
 public:
  TPaginaHistoCombusEqui(const calc::CalcContext& ctx, QString ini) : ctx_(ctx), ini_(std::move(ini)) {}

  // The archived machines again (the archive filter, or every one), the
  // first when the current one is no longer listed.
  void Mostrar(bool todos = false);
  const std::vector<equipos::TEquipoArchivado>& Equipos() const { return equipos_; }
  // A title of the machines grid clicked (its field): the machines listed
  // again in that column's order, kept as "IndiceEquipo"; true when the
  // column sorts (the hours do not).
  bool ClickTituloEquipos(const QString& campo);
  const QString& IndiceEquipos() const { return orden_equipos_.Indice(); }
  // COD_EQUI of the archived machine shown (0: none).
  int Equipo() const { return equipo_; }
  void ElegirEquipo(int cod_equi);
  const calc::TPaginas& Paginas() const { return paginas_; }
  // The sheet shown changed: kept as "PaginaControl".
  void ActivarPagina(int pagina);
  // A title of the active sheet's grid clicked (its column): the sheet's
  // refuellings in that column's order, kept as "IndiceCombusN"; false,
  // changing nothing, when the column does not sort.
  bool ClickTitulo(int columna);
  // The order of fuel line `linea` (1..3; empty: by date).
  const QString& Orden(int linea) const { return orden_[static_cast<std::size_t>(linea - 1)]; }
  // The fuel line the active sheet shows (1..3, 0 none).
  int Linea() const;

  app::lists::TCriteriosCombus& Criterios() { return criterios_; }
  void FiltroAceptado(const app::lists::TCriteriosCombus& criterios);

  std::vector<TFilaCombusEqui> Filas() const;
  calc::ConsumptionFigures Totales() const;

  bool HayFiltro() const;

  // "Buscar Matrícula" / "Buscar Siguiente": `buscar` over the active
  // sheet's archived refuellings as listed, standing on `actual`; the code
  // found (0: none). "Buscar" / "Buscar Siguiente" of the machines: over
  // the listed archived machines, standing on the one shown, which becomes
  // the one found; true when found.
  int BuscarCombus(int actual, const std::function<bool(engine::TDataSet&)>& buscar) const;
  bool BuscarEquipo(const std::function<bool(engine::TDataSet&)>& buscar);

  // The archived machine shown deleted with its whole archive (the delete
  // right, a question, one transaction); true when deleted.
  bool EliminarEquipo();

  // Deleting archived refuellings, each with its unit of work (the delete
  // right; the empty history and the question first): the one shown
  // (codigo), those of the machine shown or those of every listed machine
  // that match the criteria the user accepted (`confirmar_criterios` asks
  // for them after the question: false gives up). The records deleted.
  int EliminarUno(int codigo);
  int EliminarDelEquipo(const std::function<bool(app::lists::TCriteriosCombus&)>& confirmar_criterios);
  int EliminarTodos(const std::function<bool(app::lists::TCriteriosCombus&)>& confirmar_criterios);

 private:
  calc::CalcContext ctx_;
  QString ini_;
  std::vector<equipos::TEquipoArchivado> equipos_;
  kit::TOrdenColumnas orden_equipos_{QStringLiteral("HistoCombusEqui"), QStringLiteral("IndiceEquipo"),
                                     equipos::kOrdenesHistoEquipos};
  bool todos_ = false;  // every archived machine listed
  int equipo_ = 0;
  calc::FuelPageSet lineas_;
  calc::TPaginas paginas_;
  std::array<QString, 3> orden_;  // each line's order
  app::lists::TCriteriosCombus criterios_;
};

}  // namespace equipfuel
