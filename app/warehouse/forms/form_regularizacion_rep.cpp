/*
 * Lists the stock adjustments of parts and lets the user filter, print and delete them, by
 * selected rows or by criteria. One filter object, `filtro_`, feeds both the grid's query and the
 * printed report; it is read from Config.ini, edited in place by the filter dialog and saved again
 * on acceptance. Deletions ask for the right first and for confirmation before any row goes.
 * Filtering and the deletion dialog end in Llenar, which brings the grid up to date.
 */
#include "app/calc/tipos_importe.h"
#include "app/warehouse/forms/form_regularizacion_rep.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>

#include "app/warehouse/filtros_listas.h"
#include "app/warehouse/forms/informe_regularizacion_rep.h"
#include "app/warehouse/informe_stock.h"
#include "common/mensajes.h"
#include "platform/binding/dataset_rows.h"

namespace warehouse {
namespace {

TDefinicionLista Definicion() {
  // The fields left out at the end keep their defaults. In particular filas_al_pintar stays false,
  // so every row is written to the grid, which Seleccion needs to find its cells.
  return {"TFormRegularizacionRep",
          "Regularización de Repuestos",
          "GridRegulaRep",
          "RegularizarStockRep",
          "OBSERVACIONES",
          91,
          "RegulaRep",
          "IndiceRegulaRep",
          {{"FECHA_REV", "Fecha", false, "Orden_Fecha"},
           {"S_GRUPO", "Familia", false, "Orden_Grupo"},
           {"ARTICULO", "Artículo", false, "Orden_Articulo"},
           {"REFERENCIA", "Referencia", false, "Orden_Referencia"},
           {"CANTIDAD_ANT", "Cantidad Ant.", true, nullptr},
           {"CANTIDAD", "Cantidad Act.", true, nullptr},
           {"DIFERENCIA", "Diferencia", true, nullptr},
           {"S_MARCA_ARTI", "Marca", false, "Orden_Marca"},
           {"S_MODELO_ARTI", "Modelo", false, "Orden_Modelo"},
           {"MEDIDA_NEU", "Medida", false, "Orden_Medida"},
           {"S_PROVEEDOR", "Proveedor", false, "Orden_Proveedor"}}};
}

}  // namespace

TFormRegularizacionRep::TFormRegularizacionRep(const calc::CalcContext& ctx, QWidget* owner, TMostrarInforme mostrar)
    : TFormListaAlmacen(ctx, Definicion(), owner), mostrar_(std::move(mostrar)) {
  // Several rows can be selected together; EliminarSeleccion acts on the whole selection, not on
  // the current row alone.
  Grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Grid()->setToolTip("Para seleccionar multiples registros pulse la tecla Control + Click de Ratón");
  connect(NuevoBoton("BtnEliminarUno", "Registro/s Seleccionado/s"), &QPushButton::clicked, this,
          &TFormRegularizacionRep::EliminarSeleccion);
  connect(NuevoBoton("BtnEliminarTodos", "Todos los Registros"), &QPushButton::clicked, this,
          &TFormRegularizacionRep::EliminarTodos);
  connect(NuevoBoton("BtnImprimir", "Imprimir"), &QPushButton::clicked, this, &TFormRegularizacionRep::Imprimir);
  connect(NuevoBoton("BtnFiltrar", "Filtrar"), &QPushButton::clicked, this, &TFormRegularizacionRep::Filtrar);
  connect(NuevoBoton("BtnEliminarFiltro", "Eliminar Filtro"), &QPushButton::clicked, this,
          &TFormRegularizacionRep::EliminarFiltro);
}

void TFormRegularizacionRep::LeerFiltro() { filtro_ = LeerFiltroRegularizacion(ctx_.estado->RutaConfigIni()); }

void TFormRegularizacionRep::AplicarFiltro(calc::TConsulta& q) {
  // The text comes without its keyword, because Imprimir hands the same text to a table filter.
  // "Where " is added here, and only when there is a condition, since an empty one would leave the
  // query incomplete.
  const std::string filtro = TextoFiltroRegularizacion(filtro_, ctx_.Config().Familia_Repu);
  if (!filtro.empty()) q.Linea("Where " + filtro);
}

bool TFormRegularizacionRep::HayFiltro() const { return filtro_.Hay(); }
// No value at all, rather than zero: this list has no total to offer.
std::optional<TCurrency> TFormRegularizacionRep::Total() { return std::nullopt; }

std::vector<int> TFormRegularizacionRep::Seleccion() const {
  std::vector<int> codigos;
  // Each row's code is kept as user data in the cell of column 0, so that column must go on
  // carrying it if the columns change. A row without that cell is skipped.
  for (const QModelIndex& i : Grid()->selectionModel()->selectedRows()) {
    if (QTableWidgetItem* celda = Grid()->item(i.row(), 0)) codigos.push_back(celda->data(Qt::UserRole).toInt());
  }
  return codigos;
}

void TFormRegularizacionRep::EliminarSeleccion() {
  if (!ConDerecho(ctx_.estado->Derechos.fEliminar)) return;
  if (Grid()->rowCount() == 0) {
    common::MostrarMensaje("Error al eliminar Regularización de Repuestos.",
                           "La base de datos de Regularización de Repuestos está vacía.", common::TipoMensaje::Error);
    return;
  }
  const std::vector<int> codigos = Seleccion();
  // The grid has rows but none is selected: there is nothing to confirm, so it ends without a
  // message.
  if (codigos.empty()) return;
  if (!common::MostrarPregunta("Eliminar Registro", "¿Desea eliminar el/los registro/s seleccionado/s?", true,
                               common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
    return;
  }
  EliminarRegularizaciones(ctx_, codigos);
  Llenar();
}

// Each entry points into `f`, which must outlive the dialog. The dialog's edits land there
// directly, so the caller decides whether they touch the list's own filter.
std::vector<TCriterioAlmacen> TFormRegularizacionRep::Criterios(TFiltroRegularizacion& f) const {
  using T = TCriterioAlmacen::TTipo;
  return {
      {T::Lista, "Familia", "CbFamilia", "BtnEliminaFiltroFamilia", "GruposRepu", "GRUPO", true, &f.familia},
      {T::Articulo, "Artículo", "EditArticulo", "BtnEliminaFiltroArti", nullptr, nullptr, false, &f.articulo},
      {T::Lista, "Proveedor", "CbProveedor", "BtnEliminaFiltroProveedor", "Proveedores", "PROVEEDOR", false,
       &f.proveedor},
      {T::Fecha, "Del", "MeDel", "BtnEliminaFiltroDel", nullptr, nullptr, false, nullptr, &f.del},
      {T::Fecha, "Al", "MeAl", "BtnEliminaFiltroAl", nullptr, nullptr, false, nullptr, &f.al},
  };
}

void TFormRegularizacionRep::EliminarTodos() {
  if (!ConDerecho(ctx_.estado->Derechos.fEliminar)) return;
  // Separate criteria that start empty: what is chosen for deleting neither changes nor saves the
  // filter of the list.
  TFiltroRegularizacion criterios;
  MostrarCriterios(
      "TFormFiltroEliminaRegulaRep", ctx_, "Opciones de filtro", Criterios(criterios),
      [&] {
        if (Grid()->rowCount() == 0) {
          common::MostrarMensaje(" Atención", "La base de datos de Regularizaciones está vacía",
                                 common::TipoMensaje::Atencion);
          return;
        }
        if (common::MostrarPregunta("Atención", "Desea eliminar todos los registros?", true,
                                    common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
          EliminarRegularizacionesCriterio(ctx_, criterios);
        }
      },
      this);
  Llenar();
}

void TFormRegularizacionRep::Filtrar() {
  // Starts from the saved filter. The dialog then edits `filtro_` itself, unlike the deletion
  // criteria, which are a local object.
  filtro_ = LeerFiltroRegularizacion(ctx_.estado->RutaConfigIni());
  const bool aceptado = MostrarCriterios(
      "TFormFiltroRegulaRep", ctx_, "Filtro para Regularización de Repuestos", Criterios(filtro_),
      [this] { GuardarFiltroRegularizacion(ctx_.estado->RutaConfigIni(), filtro_); }, this);
  // A cancelled dialog may already have written into `filtro_`; reading the saved one again drops
  // those edits before Llenar uses it.
  if (!aceptado) filtro_ = LeerFiltroRegularizacion(ctx_.estado->RutaConfigIni());
  Llenar();
}

void TFormRegularizacionRep::EliminarFiltro() {
  // The empty filter is saved as well, otherwise the next show would read the old one back from
  // Config.ini.
  filtro_ = {};
  GuardarFiltroRegularizacion(ctx_.estado->RutaConfigIni(), filtro_);
  Llenar();
}

void TFormRegularizacionRep::Imprimir() {
  // Opens the table on its own instead of using the grid's rows, so printing does not move the
  // grid's current row. The report covers what `filtro_` selects, whatever rows are highlighted.
  calc::TTabla regula(ctx_, calc::TBase::Principal, "RegularizarStockRep");
  const std::string filtro = TextoFiltroRegularizacion(filtro_, ctx_.Config().Familia_Repu);
  regula->SetFilter(filtro);
  // Filtering is switched on only for a non-empty text; without a filter the whole table is
  // printed.
  regula->SetFiltered(!filtro.empty());
  regula->First();
  // The report reads through `filas`, which reads through `regula`, so the declarations must stay
  // in this order. All three end with this method, so `mostrar_` has to finish with the report
  // before it returns.
  platform::binding::TDataSetRows filas(regula.t());
  TInformeRegularizacionRep informe(filas, calc::TTasas(ctx_), [this] { return CabeceraInforme(ctx_); });
  // The constructor's default leaves `mostrar_` empty; the test avoids calling it, and then no
  // report is shown.
  if (mostrar_) mostrar_(informe.Informe());
}

}  // namespace warehouse
