/*
 * Supplies the returns list with its columns, its criteria and its actions. Deleting, printing and
 * moving to the history each hand the work to a dialog or function and then refill the list,
 * whatever the outcome. Printing and moving share the criteria dialog in its repeating form, so
 * their lambdas run once for each Aceptar, on the values chosen at that moment.
 */
#include "app/warehouse/forms/form_devoluciones_rep.h"

#include "app/warehouse/filtro_devoluciones.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_ed_devoluciones_rep.h"
#include "app/warehouse/forms/form_histo_devo_rep.h"
#include "common/mensajes.h"

namespace warehouse {

// Columns given nullptr in place of an order name ("Estado", "Fecha Abono", "Doc. Abono") name no
// order.
std::vector<TColumnaLista> ColumnasDevoluciones() {
  std::vector<TColumnaLista> c = {{"FECHA_DEV", "Fecha Dev.", false, "Orden_Fecha"},
                                  {"ALBARAN", "Albarán", false, "Orden_Albaran"},
                                  {"ESTADO", "Estado", false, nullptr},
                                  {"FECHA_ABONO", "Fecha Abono", false, nullptr},
                                  {"DOC_ABONO", "Doc. Abono", false, nullptr},
                                  {"S_GRUPO", "Familia", false, "Orden_Grupo"},
                                  {"REFERENCIA", "Referencia", false, "Orden_Referencia"},
                                  {"ARTICULO", "Artículo", false, "Orden_Articulo"},
                                  {"TIPO", "Tipo", false, "Orden_Tipo"},
                                  {"MEDIDA", "Medida", false, "Orden_Medida"},
                                  {"MEDIDA_NEU", "Medida Neum.", false, "Orden_MedidaNeu"},
                                  {"S_PROVEEDOR", "Proveedor", false, "Orden_Proveedor"}};
  AnadirImportesDevolucion(c, true);
  return c;
}

namespace {

TDefinicionLista DefinicionDevoluciones() {
  TDefinicionLista d{"TFormDevolucionesRep",
                     "Devoluciones de Repuestos",
                     "GridDevolucionesRep",
                     "DevolucionesRep",
                     "NOTAS",
                     93,
                     kSeccionDevoluciones,
                     "IndiceDevoRep",
                     ColumnasDevoluciones()};
  d.tasas_en_porcentaje = true;
  return d;
}

}  // namespace

// The criteria hold pointers into c, so c must outlive the vector and any dialog made from it.
// Their order here is the order of the rows in the dialog.
std::vector<TCriterioAlmacen> CriteriosDevoluciones(TCriteriosDevoluciones& c, bool con_estado) {
  using T = TCriterioAlmacen::TTipo;
  std::vector<TCriterioAlmacen> v = {
      {T::Lista, "Familia", "CbFamilia", "BtnEliminaFiltroFamilia", "GruposRepu", "GRUPO", true, &c.familia},
      {T::Articulo, "Artículo", "EditArticulo", "BtnEliminaFiltroArti", nullptr, nullptr, false, &c.articulo},
      {T::Lista, "Proveedor", "CbProveedor", "BtnEliminaFiltroProveedor", "Proveedores", "PROVEEDOR", false,
       &c.proveedor},
      {T::Texto, "Albarán", "EditAlbaran", "BtnEliminaAlbaran", nullptr, nullptr, false, nullptr, nullptr,
       &c.albaran, 12},
  };
  AnadirFechasDevolucion(v, c);
  if (con_estado) {
    // The value stored is the position in this list, so 0 means kEstadoPendiente and 1
    // kEstadoAbonado; swapping the items would change what a stored value selects.
    v.push_back({T::Opcion, " Estado ", "RgEstado", "BtnEliminaFiltroEstado", nullptr, nullptr, false, &c.estado,
                 nullptr, nullptr, 0, {kEstadoPendiente, kEstadoAbonado}});
  }
  return v;
}

// Leaves out the state and adds the scope: *alcance becomes 0 for the selected record and 1 for
// all. It should start at -1, or an option appears already chosen.
std::vector<TCriterioAlmacen> CriteriosConAlcance(TCriteriosDevoluciones& c, int* alcance) {
  std::vector<TCriterioAlmacen> v = CriteriosDevoluciones(c, false);
  v.push_back({TCriterioAlmacen::TTipo::Opcion, "", "RgInforme", nullptr, nullptr, nullptr, false, alcance, nullptr,
               nullptr, 0, {"Registro Seleccionado", "Todos los Registros"}});
  return v;
}

TFormDevolucionesRep::TFormDevolucionesRep(const calc::CalcContext& ctx, QWidget* owner,
                                           TMostrarInforme mostrar)
    : TFormDevolucionesDe(ctx, DefinicionDevoluciones(), {false, "Histórico", "Ver Histórico"}, owner,
                          std::move(mostrar)) {}

// The right is tested first, then that there is a current row. The deletion itself is left to the
// editor, opened in Eliminar mode on that row's code.
void TFormDevolucionesRep::Eliminar() {
  if (!ConDerecho(ctx_.estado->Derechos.fEliminar)) return;
  if (!HayFilaActual("Error al eliminar Devolución de Repuestos.",
                     "La base de datos de Devoluciones de Repuestos está vacía.")) {
    return;
  }
  MostrarEditorDevolucion(ctx_, TModoEdicion::Eliminar, CodigoActual(), 0, this);
  Llenar();
}

void TFormDevolucionesRep::Imprimir() {
  // A fresh selection for each call, so criteria from an earlier print do not carry over. The
  // lambda may hold it by reference because MostrarCriterios returns only after the dialog has
  // closed.
  TCriteriosDevoluciones seleccion;
  MostrarCriterios(
      "TFormImpriDevolucionesRep", ctx_, "Criterios de Filtrado", CriteriosDevoluciones(seleccion, true),
      [&] {
        // No criterion: the returns as the screen lists them.
        const TCriteriosDevoluciones& c = HayFiltroDevoluciones(seleccion) ? seleccion : filtro_;
        ImprimirInformeDevoluciones(ctx_, "DevolucionesRep", CondicionDevoluciones(c), mostrar_);
      },
      this, true);
  Llenar();
}

void TFormDevolucionesRep::PasarHistorico() {
  TCriteriosDevoluciones seleccion;
  int alcance = -1;
  MostrarCriterios(
      "TFormHistoDevolucionesRep", ctx_, "Criterios de Filtrado", CriteriosConAlcance(seleccion, &alcance),
      [&] {
        // Aceptar with no scope chosen moves nothing and leaves the dialog open. Limpiar also sets
        // alcance back to -1, so the scope must then be chosen again.
        if (alcance < 0) return;
        // CodigoActual is read at each Aceptar, not once on opening: after the refill below, a
        // second run takes whichever row is current by then. The last argument is true only for
        // "Registro Seleccionado".
        PasarDevolucionesHistorico(ctx_, seleccion, CodigoActual(), alcance == 0);
        Llenar();
      },
      this, true);
  Llenar();
}

// Opening the history needs the right to modify, not just to view. The list is refilled
// afterwards, so it shows any returns changed from there.
void TFormDevolucionesRep::Historico() {
  if (!ConDerecho(ctx_.estado->Derechos.fModificar)) return;
  MostrarHistoDevoluciones(ctx_, this, mostrar_);
  Llenar();
}

}  // namespace warehouse
