/*
 * Shows the stock issues as a list built on TFormListaAlmacen and opens the dialogs that print
 * them, export them to Excel or move them to history. The base class gets the list's definition at
 * construction, and the overrides supply the stored filter, the query's restriction, the table
 * condition and the total, all of them working on filtro_. Changing the filter or visiting the
 * history ends in Llenar, which reloads the grid. Printing uses a selection of its own and leaves
 * filtro_ alone.
 */
#include "app/warehouse/forms/form_salida_rep.h"

#include <QPushButton>

#include "app/warehouse/filtros_listas.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_histo_movimientos.h"

namespace warehouse {
namespace {

TDefinicionLista Definicion() {
  TDefinicionLista d{"TFormSalidaRep",
                     "Salidas del Stock de Repuestos",
                     "GridSalidaRep",
                     "SalidaRep",
                     "OBSERVACIONES",
                     73,
                     "SalidaRep",
                     "IndiceSaleRep",
                     ColumnasSalidas(false)};
  // Every issue of the fleet stays here until moved to history: the grid
  // reads SalidaRep under the title's index and the filter, a screenful at
  // a time.
  d.filas_al_pintar = true;
  return d;
}

}  // namespace

TFormSalidaRep::TFormSalidaRep(const calc::CalcContext& ctx, QWidget* owner, TMostrarInforme mostrar)
    : TFormListaAlmacen(ctx, Definicion(), owner), mostrar_(std::move(mostrar)) {
  connect(NuevoBoton("BtnImprimir", "Imprimir"), &QPushButton::clicked, this, [this] { Imprimir(); });
  connect(NuevoBoton("BtnFiltrar", "Filtrar"), &QPushButton::clicked, this,
          &TFormSalidaRep::Filtrar);
  connect(NuevoBoton("BtnEliminarFiltro", "Eliminar Filtro"), &QPushButton::clicked, this,
          &TFormSalidaRep::EliminarFiltro);
  connect(NuevoBoton("BtnPasarHistorico", "Pasar Datos al Histórico"), &QPushButton::clicked, this,
          &TFormSalidaRep::PasarHistorico);
  connect(NuevoBoton("BtnHistorico", "Histórico"), &QPushButton::clicked, this, &TFormSalidaRep::Historico);
  connect(NuevoBoton("BtnPasarExcel", "Pasar Datos a Excel"), &QPushButton::clicked, this,
          [this] { DialogoExcelSalidas(ctx_, this, false); });
  // The actions a script presses by name.
  Acciones().Add({"AccionPasarDatosHisto", "Pasar Datos al Histórico"});
  Acciones().OnExecute("AccionPasarDatosHisto", [this] { PasarHistorico(); });
  Acciones().Add({"AccionHistorico", "Histórico"});
  Acciones().OnExecute("AccionHistorico", [this] { Historico(); });
}

void TFormSalidaRep::PasarHistorico() {
  DialogoPasarSalidas(ctx_, this);
  // The reload is unconditional: issues moved to history have left the list, and if none moved the
  // same rows are simply read again.
  Llenar();
}

void TFormSalidaRep::Historico() {
  MostrarHistoSalidas(ctx_, this, mostrar_);
  Llenar();
}

// The overrides below read the filtro_ loaded here, so the rows, the condition and the total
// describe one set of issues. A new criterion has to reach each of their helpers, or the total
// would stop matching the rows.
void TFormSalidaRep::LeerFiltro() { filtro_ = LeerFiltroSalidas(ctx_.estado->RutaConfigIni()); }
void TFormSalidaRep::AplicarFiltro(calc::TConsulta& q) { FiltrarSalidas(q, ctx_, filtro_); }
QString TFormSalidaRep::CondicionTabla() const { return CondicionSalidas(ctx_, filtro_); }
bool TFormSalidaRep::HayFiltro() const { return HayFiltroSalidas(filtro_); }
std::optional<TCurrency> TFormSalidaRep::Total() { return TotalSalidas(ctx_, filtro_); }

// The criteria of an issue selection.
std::vector<TCriterioAlmacen> CriteriosSalidas(TFiltroSalidas& f, bool excluyentes) {
  using T = TCriterioAlmacen::TTipo;
  // Each entry points into f, so the dialog writes the user's choice straight into the caller's
  // filter, and f must outlive the vector.
  std::vector<TCriterioAlmacen> c = {
      {T::Lista, "Vehículos", "CbMatriculaVehi", "BtnEliminaFiltroMatriVehi", "Matriculas", "MATRICULA", false,
       &f.vehiculo},
      {T::Lista, "Equipos", "CbMatriculaEqui", "BtnEliminaFiltroMatriEqui", "Equipos1", "MATRI_EQUI", false,
       &f.equipo},
      {T::Lista, "Familia", "CbFamilia", "BtnEliminaFiltroFamilia", "GruposRepu", "GRUPO", true, &f.familia},
      {T::Articulo, "Artículo", "EditArticulo", "BtnEliminaFiltroArti", nullptr, nullptr, false, &f.articulo},
      {T::Lista, "Proveedor", "CbProveedor", "BtnEliminaFiltroProveedor", "Proveedores", "PROVEEDOR", false,
       &f.proveedor},
      {T::Fecha, "Del", "MeDel", "BtnEliminaFiltroDel", nullptr, nullptr, false, nullptr, &f.del},
      {T::Fecha, "Al", "MeAl", "BtnEliminaFiltroAl", nullptr, nullptr, false, nullptr, &f.al},
  };
  // The reports list a vehicle's or an equipment's issues, not both.
  if (excluyentes) {
    // Positions 0 and 1 are the vehicle and equipment entries above; reordering the list would put
    // the exclusion on other criteria. Each names the other's control, so it works whichever is
    // chosen first.
    c[0].excluye = "CbMatriculaEqui";
    c[1].excluye = "CbMatriculaVehi";
  }
  return c;
}

void TFormSalidaRep::Filtrar() {
  // The criteria are bound to filtro_ itself, so the callback only has to write it to Config.ini.
  MostrarCriterios(
      nullptr, ctx_, "Filtro Salida de Repuestos", CriteriosSalidas(filtro_),
      [this] { GuardarFiltroSalidas(ctx_.estado->RutaConfigIni(), filtro_); }, this);
  Llenar();
}

void TFormSalidaRep::EliminarFiltro() {
  filtro_ = {};
  // The blank filter is saved too; otherwise LeerFiltro would bring the old criteria back.
  GuardarFiltroSalidas(ctx_.estado->RutaConfigIni(), filtro_);
  Llenar();
}

void TFormSalidaRep::Imprimir() {
  TFiltroSalidas seleccion;
  int orden = -1;
  std::vector<TCriterioAlmacen> criterios = CriteriosSalidas(seleccion, true);
  criterios.push_back({TCriterioAlmacen::TTipo::Opcion, " Ordenado por... ", "RgOrden", nullptr, nullptr, nullptr,
                       false, &orden, nullptr, nullptr, 0,
                       {"Vehículos", "Equipos", "Familias", "Artículos", "Proveedores"}});
  // The lambda captures seleccion and orden by reference, so both must live until the dialog
  // returns, and each report uses the criteria as they stand when it runs.
  MostrarCriterios(
      "TFormFiltroListaSalidaRep", ctx_, "Criterio de Filtrado", std::move(criterios),
      [&] { ImprimirSeleccion(seleccion, static_cast<TOrdenSalidas>(orden)); }, this, true);
}

void TFormSalidaRep::ImprimirSeleccion(const TFiltroSalidas& seleccion, TOrdenSalidas orden) {
  ImprimirInformeSalidas(ctx_, seleccion, orden, mostrar_);
}

}  // namespace warehouse
