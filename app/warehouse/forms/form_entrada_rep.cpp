/*
 * Runs the goods-in list: the constructor ties buttons and named actions to methods, and the
 * methods that open a dialog or editor for entries, returns, history or the filter refill the list
 * when it closes. Adding, editing, deleting and returning first ask for the user's right, and then
 * work on the current row's code. One set of criteria, filtro_, narrows the list, feeds the total
 * and is kept in the configuration file; printing uses a selection of its own. CriteriosEntradas
 * ties dialog fields to such a set by pointer.
 */
#include "app/warehouse/forms/form_entrada_rep.h"

#include <QPushButton>
#include <QTableWidget>

#include "app/warehouse/filtros_listas.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_ed_devoluciones_rep.h"
#include "app/warehouse/forms/form_histo_movimientos.h"
#include "app/warehouse/forms/form_ed_entrada_rep.h"
#include "common/mensajes.h"

namespace warehouse {
namespace {

// Filled by position, so the values must keep the order of TDefinicionLista's fields.
TDefinicionLista Definicion() {
  return {"TFormEntradaRep",
          "Entradas al Stock de Repuestos",
          "GridEntradaRep",
          "EntraRep",
          "NOTAS",
          78,
          "EntradaRep",
          "IndiceEntraRep",
          ColumnasEntradas(false)};
}

}  // namespace

// mostrar is kept for the whole life of the window, because both Imprimir and Historico hand it
// on.
TFormEntradaRep::TFormEntradaRep(const calc::CalcContext& ctx, QWidget* owner, TMostrarInforme mostrar)
    : TFormListaAlmacen(ctx, Definicion(), owner), mostrar_(std::move(mostrar)) {
  connect(NuevoBoton("BtnAnadir", "Añadir"), &QPushButton::clicked, this, &TFormEntradaRep::Anadir);
  connect(NuevoBoton("BtnEditar", "Editar"), &QPushButton::clicked, this, &TFormEntradaRep::Editar);
  connect(NuevoBoton("BtnEliminar", "Eliminar"), &QPushButton::clicked, this, &TFormEntradaRep::Eliminar);
  connect(NuevoBoton("BtnImprimir", "Imprimir"), &QPushButton::clicked, this, &TFormEntradaRep::Imprimir);
  connect(NuevoBoton("BtnFiltrar", "Filtrar"), &QPushButton::clicked, this,
          &TFormEntradaRep::Filtrar);
  connect(NuevoBoton("BtnEliminarFiltro", "Eliminar Filtro"), &QPushButton::clicked, this,
          &TFormEntradaRep::EliminarFiltro);
  // The signal carries a row and a column, which Qt drops because Editar takes no arguments; the
  // entry edited is the one CodigoActual gives.
  connect(Grid(), &QTableWidget::cellDoubleClicked, this, &TFormEntradaRep::Editar);
  connect(NuevoBoton("BtnPasarHistorico", "Pasar datos al Histórico"), &QPushButton::clicked, this,
          &TFormEntradaRep::PasarHistorico);
  connect(NuevoBoton("BtnHistorico", "Histórico"), &QPushButton::clicked, this, &TFormEntradaRep::Historico);
  connect(NuevoBoton("BtnDevoluciones", "Devoluciones"), &QPushButton::clicked, this,
          &TFormEntradaRep::Devoluciones);
  connect(NuevoBoton("BtnPasarExcel", "Pasar Datos a Excel"), &QPushButton::clicked, this,
          [this] { DialogoExcelEntradas(ctx_, this, false); });
  // The actions a script presses by name.
  Acciones().Add({"AccionPasarDatosHisto", "Pasar datos al Histórico"});
  // The action runs the same method as its button, so a check made inside the method, such as the
  // right in Devoluciones, holds for both routes.
  Acciones().OnExecute("AccionPasarDatosHisto", [this] { PasarHistorico(); });
  Acciones().Add({"AccionHistorico", "Histórico"});
  Acciones().OnExecute("AccionHistorico", [this] { Historico(); });
  Acciones().Add({"AccionDevoluciones", "Devoluciones"});
  Acciones().OnExecute("AccionDevoluciones", [this] { Devoluciones(); });
}

void TFormEntradaRep::PasarHistorico() {
  DialogoPasarEntradas(ctx_, this);
  Llenar();
}

void TFormEntradaRep::Historico() {
  MostrarHistoEntradas(ctx_, this, mostrar_);
  Llenar();
}

// Finds the entry's article and checks it in the stock before the editor opens. With no current
// entry (code 0) the query is skipped, articulo stays 0 and the user gets the warning instead of
// the editor.
void TFormEntradaRep::Devoluciones() {
  if (!ConDerecho(ctx_.estado->Derechos.fCrear)) return;
  int articulo = 0;
  if (CodigoActual() > 0) {
    calc::TConsulta q(ctx_, calc::TBase::Principal,
                      {"Select Cod_Articulo Into Memory DbEntrada from EntraRep", "Where Codigo = :c"});
    q.Param("c").SetAsInteger(CodigoActual());
    // An entry no longer in the table leaves articulo at 0, which ends in the same warning as an
    // article missing from the stock.
    if (!q.Abrir().IsEmpty()) articulo = calc::Entero(q.Campo("COD_ARTICULO"));
  }
  // The order matters: LeerExistencias is asked only for a positive article code.
  if (articulo <= 0 || !LeerExistencias(ctx_, articulo)) {
    common::MostrarMensaje("Atención", "El artículo no existe en Almacén", common::TipoMensaje::Atencion);
    return;
  }
  // The editor gets the entry's code, not the article's: articulo served only for the check above.
  MostrarEditorDevolucion(ctx_, TModoEdicion::Anadir, 0, CodigoActual(), this);
  Llenar();
}

void TFormEntradaRep::LeerFiltro() { filtro_ = LeerFiltroEntradas(ctx_.estado->RutaConfigIni()); }
void TFormEntradaRep::AplicarFiltro(calc::TConsulta& q) { FiltrarEntradas(q, ctx_, filtro_); }
bool TFormEntradaRep::HayFiltro() const { return HayFiltroEntradas(filtro_); }
// Uses the same filtro_ as AplicarFiltro, so the total and the list work from the same criteria.
std::optional<TCurrency> TFormEntradaRep::Total() { return TotalEntradas(ctx_, filtro_); }

void TFormEntradaRep::Anadir() {
  if (!ConDerecho(ctx_.estado->Derechos.fCrear)) return;
  MostrarEditorEntrada(ctx_, TModoEdicion::Anadir, 0, this);
  Llenar();
}

// The right is tested before the empty list, so a user without it never reaches the empty-list
// message.
void TFormEntradaRep::Editar() {
  if (!ConDerecho(ctx_.estado->Derechos.fModificar)) return;
  if (CodigoActual() == 0) {
    common::MostrarMensaje("Error al editar Entrada de Stock.", "La base de datos de Entrada de Stock está vacía.",
                           common::TipoMensaje::Error);
    return;
  }
  MostrarEditorEntrada(ctx_, TModoEdicion::Editar, CodigoActual(), this);
  Llenar();
}

void TFormEntradaRep::Eliminar() {
  if (!ConDerecho(ctx_.estado->Derechos.fEliminar)) return;
  if (CodigoActual() == 0) {
    common::MostrarMensaje("Error al eliminar Entrada de Stock.",
                           "La base de datos de Entrada de Stock está vacía.", common::TipoMensaje::Error);
    return;
  }
  MostrarEditorEntrada(ctx_, TModoEdicion::Eliminar, CodigoActual(), this);
  Llenar();
}

// The criteria of an entry selection (the histories have no delivery note).
std::vector<TCriterioAlmacen> CriteriosEntradas(TCriteriosEntradas& c, bool con_albaran) {
  using T = TCriterioAlmacen::TTipo;
  // Each criterion holds a pointer into c, so c must outlive the returned vector and any dialog
  // using it.
  std::vector<TCriterioAlmacen> v = {
      {T::Lista, "Familia", "CbFamilia", "BtnEliminaFiltroFamilia", "GruposRepu", "GRUPO", true, &c.familia},
      {T::Articulo, "Artículo", "EditRepuesto", "BtnEliminaFiltroArticulo", nullptr, nullptr, false, &c.articulo},
      {T::Lista, "Proveedor", "CbProveedor", "BtnEliminaFiltroProveedor", "Proveedores", "PROVEEDOR", false,
       &c.proveedor},
      {T::Fecha, "Del", "MeDel", "BtnEliminaFiltroDel", nullptr, nullptr, false, nullptr, &c.del},
      {T::Fecha, "Al", "MeAl", "BtnEliminaFiltroAl", nullptr, nullptr, false, nullptr, &c.al},
      {T::Texto, "Albarán", "EditAlbaran", "BtnEliminaFiltroAlbaran", nullptr, nullptr, false, nullptr, nullptr,
       &c.albaran, 12},
  };
  // Relies on the delivery note being the last element; a criterion added after it would be
  // removed in its place.
  if (!con_albaran) v.pop_back();
  return v;
}

// The criteria point into filtro_ itself, so the callback has nothing to copy back and only writes
// it to the configuration file.
void TFormEntradaRep::Filtrar() {
  MostrarCriterios(
      nullptr, ctx_, "Criterio de Filtrado", CriteriosEntradas(filtro_),
      [this] { GuardarFiltroEntradas(ctx_.estado->RutaConfigIni(), filtro_); }, this);
  Llenar();
}

// Clearing comes before saving, so the empty criteria replace the stored ones and the old filter
// does not come back when the file is next read.
void TFormEntradaRep::EliminarFiltro() {
  filtro_ = {};
  GuardarFiltroEntradas(ctx_.estado->RutaConfigIni(), filtro_);
  Llenar();
}

void TFormEntradaRep::Imprimir() {
  TCriteriosEntradas seleccion;
  int todos = -1;
  std::vector<TCriterioAlmacen> criterios = CriteriosEntradas(seleccion);
  criterios.push_back({TCriterioAlmacen::TTipo::Opcion, " Todos los registros ", "RgTodos", nullptr, nullptr, nullptr,
                       false, &todos, nullptr, nullptr, 0, {"Albaranes", "Artículos", "Proveedores", "Referencia"}});
  MostrarCriterios(
      "TFormFiltroListaEntradaRep", ctx_, "Criterio de Filtrado", std::move(criterios),
      [&] { ImprimirInformeEntradas(ctx_, seleccion, static_cast<TTodosEntradas>(todos), mostrar_); }, this,
      true);
}

}  // namespace warehouse
