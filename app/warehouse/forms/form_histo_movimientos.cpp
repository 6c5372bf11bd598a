/*
 * Builds the two spare-part history lists, issues and entries, together with the dialogs that move
 * records into them and export them to a spreadsheet. A definition (table, page, saved order,
 * columns) goes to the shared list form, which does the filling, while TFormHistoMovimientos adds
 * the buttons, the deletes and the report. The filter actions come from the kind each final form
 * is built over. A delete ends in Llenar, so the grid is read again from the table. The dialog
 * functions keep their selection in local variables that the criteria and the handlers share by
 * reference, so those variables have to outlive the dialog.
 */
#include "app/warehouse/forms/form_histo_movimientos.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <string_view>

#include "app/lists/codigos_pantalla.h"
#include "app/warehouse/exportar_movimientos.h"
#include "app/warehouse/filtro_devoluciones.h"
#include "app/warehouse/filtros_listas.h"
#include "app/warehouse/forms/buscar_rejilla.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/informe_historico.h"

namespace warehouse {

namespace {

// The columns but those of the fields left out.
std::vector<TColumnaLista> Sin(std::vector<TColumnaLista> columnas, std::initializer_list<std::string_view> fuera) {
  // The search runs over string_views, so fields are matched by their text and not by pointer. A
  // name in `fuera` that matches no column simply removes nothing.
  std::erase_if(columnas, [&](const TColumnaLista& c) {
    return std::find(fuera.begin(), fuera.end(), c.campo) != fuera.end();
  });
  return columnas;
}

}  // namespace

// Each entry gives the field, the title, whether it is an amount, and the index that sorts by it.
// CANTIDAD has no index, so a click on its title leaves the order as it was. The current list has
// twelve columns and the history ten. The position here is also the grid's column number, which
// OrdenarPor uses to find the index.
std::vector<TColumnaLista> ColumnasSalidas(bool historia) {
  std::vector<TColumnaLista> c = {{"FECHA", "Fecha", false, "Orden_Fecha"},
                                  {"S_MATRI_VEHI", "Matrícula Vehi.", false, "Orden_Matri_Vehi"},
                                  {"S_MATRI_EQUI", "Matrícula Equi.", false, "Orden_Matri_Equi"},
                                  {"S_GRUPO_REPU", "Familia", false, "Orden_Grupo"},
                                  {"REFERENCIA", "Referencia", false, "Orden_Referencia"},
                                  {"ARTICULO", "Artículo", false, "Orden_Articulo"},
                                  {"CANTIDAD", "Cantidad", true, nullptr},
                                  {"MARCA_ARTI", "Marca", false, "Orden_Marca"},
                                  {"MODELO_ARTI", "Modelo", false, "Orden_Modelo"},
                                  {"TIPO", "Tipo", false, "Orden_Tipo"},
                                  {"MEDIDA", "Medida", false, "Orden_Medida"},
                                  {"S_PROVEEDOR", "Proveedor", false, "Orden_Proveedor"}};
  // The list is moved only when the history branch is taken; the other branch returns a copy of an
  // untouched `c`.
  return historia ? Sin(std::move(c), {"MARCA_ARTI", "MODELO_ARTI"}) : c;
}

// Works as ColumnasSalidas does, with eleven columns for the current list and nine for the
// history. The index names are this list's own: REFERENCIA sorts by "Orden_Ref" here and by
// "Orden_Referencia" in the issues, so a saved order does not carry over from one to the other.
std::vector<TColumnaLista> ColumnasEntradas(bool historia) {
  std::vector<TColumnaLista> c = {{"ALBARAN", "Albarán", false, "Orden_Albaran"},
                                  {"FECHA", "Fecha", false, "Orden_Fecha"},
                                  {"S_FAMILIA", "Familia", false, "Orden_Familia"},
                                  {"REFERENCIA", "Referencia", false, "Orden_Ref"},
                                  {"ARTICULO", "Artículo", false, "Orden_Articulo"},
                                  {"CANTIDAD", "Cantidad", true, nullptr},
                                  {"S_MARCA_ARTI", "Marca", false, "Orden_Marca"},
                                  {"S_MODELO_ARTI", "Modelo", false, "Orden_Modelo"},
                                  {"TIPO", "Tipo", false, "Orden_Tipo"},
                                  {"MEDIDA", "Medida", false, "Orden_Medida"},
                                  {"S_PROVEEDOR", "Proveedor", false, "Orden_Proveedor"}};
  return historia ? Sin(std::move(c), {"ALBARAN", "S_FAMILIA"}) : c;
}

namespace {

// The values are positional, so their order must follow the fields of TDefinicionLista. Page 85
// has to agree with the one in MostrarHistoSalidas, because FormShow writes this one into
// PantallaActual as well.
TDefinicionLista DefinicionHistoSalidas() {
  TDefinicionLista d{"TFormHistoSalidaRep",
                     "Histórico Salida de Repuestos",
                     "GridHistoSaleRep",
                     "HistoSaleRep",
                     "OBSERVACIONES",
                     85,
                     "HistoSaleRep",
                     "IndiceHisto",
                     ColumnasSalidas(true)};
  d.busqueda = "Salidas de Repuestos (Histórico)";
  return d;
}

// The notes of this table are in NOTAS, where the issues history has OBSERVACIONES; the detail
// panel reads whichever field is named here. Page 84 must agree with MostrarHistoEntradas.
TDefinicionLista DefinicionHistoEntradas() {
  TDefinicionLista d{"TFormHistoEntradaRep",
                     "Histórico Entrada de Repuestos",
                     "GridHistoEntradaRep",
                     "HistoEntraRep",
                     "NOTAS",
                     84,
                     "HistoEntraRep",
                     "IndiceHisto",
                     ColumnasEntradas(true)};
  d.busqueda = "Entradas de Repuestos (Histórico)";
  return d;
}

}  // namespace

// Only builds the window; the rows are read later, in FormShow. Loading from here would be too
// early, since the filter's virtual methods belong to classes not yet constructed. `conjunto` is
// kept as a bare pointer, so the text must outlive the form, as the literals passed by the two
// final forms do.
TFormHistoMovimientos::TFormHistoMovimientos(const calc::CalcContext& ctx, TDefinicionLista definicion,
                                             const char* conjunto, TVacioHistorico vacio, QWidget* owner,
                                             TMostrarInforme mostrar)
    : TFormListaAlmacen(ctx, std::move(definicion), owner),
      conjunto_(conjunto),
      vacio_(std::move(vacio)),
      mostrar_(std::move(mostrar)) {
  setMinimumSize(800, 576);
  // NuevoBoton puts each button after the ones before it, so the order of these calls is the order
  // on the toolbar.
  connect(NuevoBoton("BtnEliminarRegSele", "Eliminar Registro Seleccionado"), &QPushButton::clicked, this,
          &TFormHistoMovimientos::EliminarSeleccionado);
  connect(NuevoBoton("BtnEliminarRegTodos", "Eliminar Todos los Registros"), &QPushButton::clicked, this,
          &TFormHistoMovimientos::EliminarTodos);
  connect(NuevoBoton("BtnImprimir", "Imprimir"), &QPushButton::clicked, this, &TFormHistoMovimientos::Imprimir);
  connect(NuevoBoton("BtnFiltrar", "Filtrar"), &QPushButton::clicked, this, [this] { Filtrar(); });
  // The object name matters: Llenar looks for "BtnEliminarFiltro" and enables it only while there
  // is a filter to remove.
  connect(NuevoBoton("BtnEliminarFiltro", "Eliminar Filtro"), &QPushButton::clicked, this,
          [this] { EliminarFiltro(); });
  connect(NuevoBoton("BtnPasarExcel", "Pasar Datos a Excel"), &QPushButton::clicked, this,
          [this] { PasarExcel(); });
}

// Collects the codes from the grid itself, in row order, not from a new query. Rows without a
// positive code are skipped: codes 12, 0 and 15 give {12, 15}.
std::vector<int> TFormHistoMovimientos::Listados() const {
  std::vector<int> codigos;
  for (int fila = 0; fila < Grid()->rowCount(); ++fila) {
    const int codigo = CodigoFilaRejilla(*Grid(), fila);
    if (codigo > 0) codigos.push_back(codigo);
  }
  return codigos;
}

// Passes the condition and the order instead of the listed codes, so the report does its own
// selection with the filter in force at that moment.
void TFormHistoMovimientos::Imprimir() { ImprimirHistorico(ctx_, def_.tabla, Condicion(), Indice(), mostrar_); }

// The refill runs whatever the outcome of the delete. When the row is gone, Llenar makes the last
// remaining row current.
void TFormHistoMovimientos::EliminarSeleccionado() {
  BorrarHistoActual(ctx_, conjunto_, CodigoActual(), vacio_);
  Llenar();
}

// The codes are gathered before anything is deleted, so a record added to the table after the last
// fill is not among them.
void TFormHistoMovimientos::EliminarTodos() {
  BorrarHistoListados(ctx_, conjunto_, Listados(), vacio_);
  Llenar();
}

// The arguments reach TFormHistoMovimientos through inherited constructors. "SalidaRep" names the
// set for the delete functions and is not the table listed, which is the definition's
// "HistoSaleRep".
TFormHistoSalidaRep::TFormHistoSalidaRep(const calc::CalcContext& ctx, QWidget* owner,
                                         TMostrarInforme mostrar)
    : TFormHistoMovimientosDe(ctx, DefinicionHistoSalidas(), "SalidaRep",
                              {"Error al eliminar Histórico Salida de Repuestos.",
                               "La base de datos de Histórico Salida de Repuestos está vacía."},
                              owner, std::move(mostrar)) {}

TFormHistoEntradaRep::TFormHistoEntradaRep(const calc::CalcContext& ctx, QWidget* owner,
                                           TMostrarInforme mostrar)
    : TFormHistoMovimientosDe(ctx, DefinicionHistoEntradas(), "EntraRep",
                              {"Error al eliminar Histórico Entrada de Repuestos.",
                               "La base de datos de Histórico Entrada de Repuestos está vacía."},
                              owner, std::move(mostrar)) {}

// CriteriosSalidas ties the dialog's fields to `seleccion` by reference, and the handler reads
// that same object when the user accepts. It is a local, so the dialog must be finished before
// this function returns.
void DialogoPasarSalidas(const calc::CalcContext& ctx, QWidget* owner) {
  TFiltroSalidas seleccion;
  MostrarCriterios(
      "TFormFiltroHistoSalidaRep", ctx, "Filtro Histórico Salida de Repuestos", CriteriosSalidas(seleccion),
      [&] { PasarSalidasHistorico(ctx, seleccion); }, owner, true);
}

void DialogoPasarEntradas(const calc::CalcContext& ctx, QWidget* owner) {
  TCriteriosEntradas seleccion;
  // The false leaves the delivery note out of the criteria, as the filter of the entries history
  // does.
  MostrarCriterios(
      "TFormFiltroHistoEntraRep", ctx, "Criterio de Filtrado", CriteriosEntradas(seleccion, false),
      [&] { PasarEntradasHistorico(ctx, seleccion); }, owner, true);
}

// `pantalla` needs a name: a nameless temporary would end with its own statement, before the form
// is shown. Declared first, it also outlasts the form, which is released at the end of the next
// line.
void MostrarHistoSalidas(const calc::CalcContext& ctx, QWidget* owner, const TMostrarInforme& mostrar) {
  app::lists::TCodigoTemporal pantalla(ctx.estado->PantallaActual, 85);
  common::CrearFormulario<TFormHistoSalidaRep>(ctx, owner, mostrar)->ShowModal();
}

void MostrarHistoEntradas(const calc::CalcContext& ctx, QWidget* owner, const TMostrarInforme& mostrar) {
  app::lists::TCodigoTemporal pantalla(ctx.estado->PantallaActual, 84);
  common::CrearFormulario<TFormHistoEntradaRep>(ctx, owner, mostrar)->ShowModal();
}

namespace {

// The export dialog: Aceptar exports once an order is chosen, then closes.
template <class TSeleccion, class TExportar>
void DialogoExcel(const calc::CalcContext& ctx, QWidget* owner, const char* nombre,
                  std::vector<TCriterioAlmacen> criterios, const QStringList& ordenes, int& orden,
                  const TExportar& exportar) {
  // The order choice is added last, so the positions of the caller's own criteria do not shift. It
  // writes the chosen position into the caller's `orden`.
  criterios.push_back({TCriterioAlmacen::TTipo::Opcion, "  Ordenar por  ", "RgOrdenar", nullptr, nullptr, nullptr,
                       false, &orden, nullptr, nullptr, 0, ordenes});
  // The handler is created before the dialog it has to close, so it captures this pointer by
  // reference and finds it filled in by the time the user accepts.
  TFormCriteriosAlmacen* abierto = nullptr;
  auto dialogo = common::CrearFormulario<TFormCriteriosAlmacen>(
      ctx, "Criterio de Filtrado", std::move(criterios),
      [&] {
        // Both callers start `orden` at -1. Accepting without choosing an order therefore exports
        // nothing and leaves the dialog open.
        if (orden < 0) return;
        exportar();
        if (abierto != nullptr) abierto->accept();
      },
      owner, true);
  abierto = dialogo.get();
  dialogo->setObjectName(nombre);
  dialogo->ShowModal();
}

// Returns a function so that the file is asked for when it is called, not when the dialog is
// built. The save dialog gives an empty name if the user cancels.
std::function<QString()> ElegirExcel(QWidget* owner, const std::function<QString()>& elegir) {
  if (elegir) return elegir;
  return [owner] {
    return QFileDialog::getSaveFileName(owner, QStringLiteral("Exportando Informe a Excel"),
                                        QCoreApplication::applicationDirPath(),
                                        QStringLiteral("Archivos Excel (*.xlsx)"));
  };
}

}  // namespace

void DialogoExcelSalidas(const calc::CalcContext& ctx, QWidget* owner, bool historia,
                         const std::function<QString()>& elegir, platform::spreadsheet::IDocumentOpener* abrir) {
  // The selection, the order, the file chooser and the opener are all used by reference or address
  // from the export handler, so they are declared here, outside the dialog's lifetime.
  TFiltroSalidas seleccion;
  int orden = -1;
  const std::function<QString()> archivo = ElegirExcel(owner, elegir);
  platform::spreadsheet::TDesktopDocumentOpener escritorio;
  std::vector<TCriterioAlmacen> criterios = CriteriosSalidas(seleccion);
  // The remove buttons' hints, the family's as the export form words it.
  const char* const pistas[] = {"Eliminar Filtro Matrícula Vehículo", "Eliminar Filtro Matrícula Equipo",
                                "Eliminar Filtro Año y Mes",          "Eliminar Filtro Artículo",
                                "Eliminar Filtro Proveedor",          "Eliminar Filtro Fecha",
                                "Eliminar Filtro Fecha"};
  // Hints are matched to criteria by position, so reordering CriteriosSalidas means reordering
  // `pistas` too. The double bound stops at the shorter of the two lists.
  for (std::size_t i = 0; i < criterios.size() && i < std::size(pistas); ++i) criterios[i].pista = pistas[i];
  DialogoExcel<TFiltroSalidas>(ctx, owner, historia ? "TFormFiltroExcelHistoSaleRep" : "TFormFiltroExcelSaleRep",
                               std::move(criterios), OrdenesExcelSalidas(), orden, [&] {
                                 ExportarSalidasExcel(ctx, seleccion, {historia, orden, &archivo, abrir != nullptr ? abrir : &escritorio});
                               });
}

// Follows DialogoExcelSalidas, but here `historia` also changes the choices: the delivery note is
// a criterion only for the current entries, and the list of orders is built for the same flag. The
// export receives that flag along with the chosen order, and the two must stay paired.
void DialogoExcelEntradas(const calc::CalcContext& ctx, QWidget* owner, bool historia,
                         const std::function<QString()>& elegir, platform::spreadsheet::IDocumentOpener* abrir) {
  TCriteriosEntradas seleccion;
  int orden = -1;
  const std::function<QString()> archivo = ElegirExcel(owner, elegir);
  platform::spreadsheet::TDesktopDocumentOpener escritorio;
  DialogoExcel<TCriteriosEntradas>(ctx, owner,
                                   historia ? "TFormFiltroExcelHistoEntraRep" : "TFormFiltroExcelEntraRep",
                                   CriteriosEntradas(seleccion, !historia), OrdenesExcelEntradas(historia), orden,
                                   [&] {
                                     ExportarEntradasExcel(ctx, seleccion, {historia, orden, &archivo, abrir != nullptr ? abrir : &escritorio});
                                   });
}

}  // namespace warehouse
