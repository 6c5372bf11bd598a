/*
 * Shows the other returns and their history as two lists built from one definition, which switches
 * table, titles and page number. User steps follow one pattern: check the right where one is
 * asked, open a dialog or editor, then call Llenar so that rows, count and total match the tables
 * again. Criteria dialogs write through pointers into a criteria object owned by the caller, and
 * CondicionOtrasDevo turns that object into the condition used for rows, total and report. Moving
 * rows to the history and bringing them back share one dialog that also asks for the scope.
 */
#include "app/warehouse/forms/form_otras_devo_rep.h"

#include <QPushButton>
#include <QTableWidget>

#include "app/lists/codigos_pantalla.h"
#include "app/warehouse/edicion_devolucion.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_ed_otras_devo_rep.h"
#include "common/mensajes.h"

namespace warehouse {

std::vector<TColumnaLista> ColumnasOtrasDevo() {
  // Fifteen columns in all: these seven, the seven amounts without rates, and the supplier last.
  // Five of them have an index, so only those titles can choose the order.
  std::vector<TColumnaLista> c = {{"FECHA_DEV", "Fecha Dev.", false, "Orden_Fecha"},
                                  {"ALBARAN", "Albarán", false, "Orden_Albaran"},
                                  {"ESTADO", "Estado", false, "Orden_Estado"},
                                  {"FECHA_ABONO", "Fecha Abono", false, nullptr},
                                  {"DOC_ABONO", "Doc. Abono", false, nullptr},
                                  {"ARTICULO", "Artículo", false, "Orden_Articulo"},
                                  {"REFERENCIA", "Referencia", false, "Orden_Referencia"}};
  AnadirImportesDevolucion(c, false);
  c.push_back({"PROVEEDOR", "Proveedor", false, nullptr});
  return c;
}

// The rows keep pointers into `c` and `estado`, so both must outlive the dialog that uses them. A
// null `estado` leaves out the state choice, giving eight rows instead of nine.
std::vector<TCriterioAlmacen> CriteriosOtrasDevo(TCriteriosOtrasDevo& c, int* estado) {
  using T = TCriterioAlmacen::TTipo;
  const auto texto = [](const char* etiqueta, const char* control, const char* boton, QString* valor, int largo) {
    return TCriterioAlmacen{T::Texto, etiqueta, control, boton, nullptr, nullptr, false, nullptr, nullptr, valor, largo};
  };
  std::vector<TCriterioAlmacen> v = {
      texto("Albarán", "EditAlbaran", "BtnEliminaFiltroAlbaran", &c.albaran, 12),
      texto("Artículo", "EditArticulo", "BtnEliminaFiltroArti", &c.articulo, 40),
      texto("Referencia", "EditReferencia", "BtnEliminaFiltroRef", &c.referencia, 30),
      texto("Proveedor", "CbProveedor", "BtnEliminaFiltroProveedor", &c.proveedor, 40),
  };
  AnadirFechasDevolucion(v, c);
  if (estado != nullptr) {
    // The dialog stores the position of the chosen option in `estado`, not its text, so the order
    // of these three texts must stay in step with EstadoElegido.
    v.push_back({T::Opcion, " Estado ", "RgEstado", "BtnEliminaFiltroEstado", nullptr, nullptr, false, estado,
                 nullptr, nullptr, 0, {kEstadoPendiente, kEstadoAbonado, "Todos"}});
  }
  return v;
}

namespace {

TDefinicionLista DefinicionOtrasDevo(bool historia) {
  // The values follow the field order of TDefinicionLista. The fields left out keep their
  // defaults, so every row is written at each fill and the filter arrives through AplicarFiltro.
  // The page number needs its cast because a value chosen at run time may not narrow from int
  // inside braces.
  return {historia ? "TFormHistoOtrasDevoRep" : "TFormOtrasDevoRep",
          historia ? "Histórico de Otras Devoluciones de Repuestos" : "Otras Devoluciones de Repuestos",
          historia ? "GridHistoOtrasDevoRep" : "GridOtrasDevoRep",
          historia ? "HistoOtrasDevoRep" : "OtrasDevoRep",
          "NOTAS",
          static_cast<std::uint8_t>(historia ? 96 : 95),
          historia ? "HistoOtrasDevoRep" : kSeccionOtrasDevo,
          "IndiceDevoRep",
          ColumnasOtrasDevo()};
}

void Condicion(calc::TConsulta& q, const TCriteriosOtrasDevo& c) {
  const std::string condicion = CondicionOtrasDevo(c);
  if (!condicion.empty()) q.Linea(condicion);
}

// The criteria dialog of a move or a return: the criteria and the scope.
bool DialogoAlcance(const calc::CalcContext& ctx, QWidget* owner, const char* nombre,
                    const std::function<void(const TCriteriosOtrasDevo&, bool solo_actual)>& hacer) {
  // The callback below captures these locals by reference, so it may run only while
  // MostrarCriterios has not returned.
  TCriteriosOtrasDevo seleccion;
  // -1 means that no scope has been chosen; accepting the dialog like that does nothing and the
  // result stays false.
  int alcance = -1;
  bool hecho = false;
  std::vector<TCriterioAlmacen> criterios = CriteriosOtrasDevo(seleccion, nullptr);
  criterios.push_back({TCriterioAlmacen::TTipo::Opcion, "", "RgRegistros", nullptr, nullptr, nullptr, false, &alcance,
                       nullptr, nullptr, 0, {"Registro Seleccionado", "Todos los Registros"}});
  MostrarCriterios(
      nombre, ctx, "Criterios de Filtrado", std::move(criterios),
      [&] {
        if (alcance < 0) return;
        hacer(seleccion, alcance == 0);
        hecho = true;
      },
      owner);
  return hecho;
}

}  // namespace

TFormOtrasDevoRep::TFormOtrasDevoRep(const calc::CalcContext& ctx, QWidget* owner, TMostrarInforme mostrar)
    : TFormDevolucionesDe(ctx, DefinicionOtrasDevo(false), {true, "Ver Histórico", nullptr}, owner,
                          std::move(mostrar)) {
  // A double click takes the same path as the edit button, including the check of the right.
  connect(Grid(), &QTableWidget::cellDoubleClicked, this, &TFormOtrasDevoRep::Editar);
}

void TFormOtrasDevoRep::Anadir() {
  if (!ConDerecho(ctx_.estado->Derechos.fCrear)) return;
  // 0 stands for no existing row, the value CodigoActual also gives when there is none.
  MostrarEditorOtraDevolucion(ctx_, TModoEdicion::Anadir, 0, this);
  Llenar();
}

void TFormOtrasDevoRep::Editar() {
  if (!ConDerecho(ctx_.estado->Derechos.fModificar)) return;
  if (!HayFilaActual("Error al editar Devoluciones.",
                     "La base de datos de Otras Devoluciones de Repuestos está vacía.")) {
    return;
  }
  MostrarEditorOtraDevolucion(ctx_, TModoEdicion::Editar, CodigoActual(), this);
  Llenar();
}

void TFormOtrasDevoRep::Eliminar() {
  if (!ConDerecho(ctx_.estado->Derechos.fEliminar)) return;
  if (!HayFilaActual("Error al eliminar Otras Devoluciones de Repuestos.",
                     "La base de datos de Otras Devoluciones de Repuestos está vacía.")) {
    return;
  }
  // Nothing is deleted here: the editor opens on the current row in its delete mode, and the list
  // is read again whatever the user decided there.
  MostrarEditorOtraDevolucion(ctx_, TModoEdicion::Eliminar, CodigoActual(), this);
  Llenar();
}

namespace {

// The print dialog (TFormListaOtrasDevoRep, the history's
// TFormListaHistoOtrasDevoRep without the state): it starts empty and stays
// open for another report; the list is not filtered by it.
void DialogoImprimirOtrasDevo(const calc::CalcContext& ctx, QWidget* owner, bool historia,
                              const TMostrarInforme& mostrar) {
  TCriteriosOtrasDevo seleccion;
  int estado = -1;
  MostrarCriterios(
      historia ? "TFormListaHistoOtrasDevoRep" : "TFormListaOtrasDevoRep", ctx, "Criterios de Filtrado",
      CriteriosOtrasDevo(seleccion, historia ? nullptr : &estado),
      [&] {
        // The state is set on a copy, so `seleccion` keeps just what the dialog's fields wrote.
        // The dialog stays open and this can run several times, each report taking the choices as
        // they are then.
        TCriteriosOtrasDevo c = seleccion;
        c.estado = EstadoElegido(estado);
        ImprimirInformeOtrasDevo(ctx, historia ? "HistoOtrasDevoRep" : "OtrasDevoRep", CondicionOtrasDevo(c),
                                 mostrar);
      },
      owner, true);
}

}  // namespace

void TFormOtrasDevoRep::Imprimir() {
  DialogoImprimirOtrasDevo(ctx_, this, false, mostrar_);
  Llenar();
}

void TFormHistoOtrasDevoRep::Imprimir() {
  DialogoImprimirOtrasDevo(ctx_, this, true, mostrar_);
  Llenar();
}

void TFormOtrasDevoRep::PasarHistorico() {
  DialogoAlcance(ctx_, this, "TFormFiltroHistoOtrasDevRep", [this](const TCriteriosOtrasDevo& c, bool solo) {
    // CodigoActual is read when the dialog is accepted, not when it opens.
    PasarOtrasDevoHistorico(ctx_, c, CodigoActual(), solo);
  });
  Llenar();
}

void TFormOtrasDevoRep::Historico() {
  if (!ConDerecho(ctx_.estado->Derechos.fModificar)) return;
  {
    // Page 96 holds only within this block. It closes before Llenar, so this list is read again
    // after the history's page code has ended.
    app::lists::TCodigoTemporal pantalla(ctx_.estado->PantallaActual, 96);
    auto historia = common::CrearFormulario<TFormHistoOtrasDevoRep>(ctx_, this, mostrar_);
    historia->ShowModal();
  }
  Llenar();
}

// Derives from the plain list, not from TFormListaDevoluciones, so it creates its own five buttons
// and has no adding, editing or search button. The filter lives only in this object: LeerFiltro
// does nothing, and each opening from Historico starts unfiltered.
TFormHistoOtrasDevoRep::TFormHistoOtrasDevoRep(const calc::CalcContext& ctx, QWidget* owner, TMostrarInforme mostrar)
    : TFormListaAlmacen(ctx, DefinicionOtrasDevo(true), owner), mostrar_(std::move(mostrar)) {
  setMinimumSize(800, 600);
  connect(NuevoBoton("BtnEliminar", "Eliminar"), &QPushButton::clicked, this, &TFormHistoOtrasDevoRep::Eliminar);
  connect(NuevoBoton("BtnImprimir", "Imprimir"), &QPushButton::clicked, this, &TFormHistoOtrasDevoRep::Imprimir);
  connect(NuevoBoton("BtnFiltrar", "Filtrar"), &QPushButton::clicked, this, &TFormHistoOtrasDevoRep::Filtrar);
  connect(NuevoBoton("BtnEliminarFiltro", "Eliminar Filtro"), &QPushButton::clicked, this,
          &TFormHistoOtrasDevoRep::EliminarFiltro);
  connect(NuevoBoton("BtnVolverABdOrigen", "Retornar a Bd. de Origen"), &QPushButton::clicked, this,
          &TFormHistoOtrasDevoRep::Retornar);
  Boton("BtnVolverABdOrigen")->setToolTip("Retornar datos a Bd. de Origen");
}

void TFormHistoOtrasDevoRep::AplicarFiltro(calc::TConsulta& q) { Condicion(q, filtro_); }
bool TFormHistoOtrasDevoRep::HayFiltro() const { return !(filtro_ == TCriteriosOtrasDevo{}); }
std::optional<TCurrency> TFormHistoOtrasDevoRep::Total() {
  // Uses the same criteria as AplicarFiltro, so the total covers the rows listed.
  return TotalDevoluciones(ctx_, "HistoOtrasDevoRep", CondicionOtrasDevo(filtro_));
}

void TFormHistoOtrasDevoRep::Eliminar() {
  // A completed deletion closes the history, and Historico then refreshes the list beneath it.
  // With any other result the window stays open and its rows are read again.
  if (BorrarHistoOtrasDevo(ctx_, CodigoActual()).resultado == TResultadoHistorico::Hecho) {
    accept();
    return;
  }
  Llenar();
}

void TFormHistoOtrasDevoRep::Filtrar() {
  // The dialog starts empty rather than with the current filter, and works on a copy; cancelling
  // therefore leaves `filtro_` as it was.
  TCriteriosOtrasDevo copia;
  MostrarCriterios(
      "TFormFiltroHistoOtrasDevRep", ctx_, "Criterios de Filtrado", CriteriosOtrasDevo(copia, nullptr),
      [&] { filtro_ = copia; }, this);
  Llenar();
}

void TFormHistoOtrasDevoRep::EliminarFiltro() {
  filtro_ = {};
  Llenar();
}

void TFormHistoOtrasDevoRep::Retornar() {
  // The reverse of PasarHistorico, with the same dialog: either the current row or those the
  // criteria select go back.
  DialogoAlcance(ctx_, this, "TFormFiltroHistoOtrasDevRep", [this](const TCriteriosOtrasDevo& c, bool solo) {
    RetornarOtrasDevoHistorico(ctx_, c, CodigoActual(), solo);
  });
  Llenar();
}

}  // namespace warehouse
