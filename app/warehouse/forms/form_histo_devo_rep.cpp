/*
 * Shows the history of returns and lets several rows be deleted or sent back to their origin at
 * once. Both operations take the codes gathered by Seleccion and then refill the list. The list
 * and its total build their condition from the same filtro_, while printing starts from an empty
 * selection and can fall back on the current row's article. MostrarHistoDevoluciones opens the
 * window modally under its own screen code.
 */
#include "app/warehouse/forms/form_histo_devo_rep.h"

#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "app/lists/codigos_pantalla.h"
#include "app/warehouse/filtro_devoluciones.h"
#include "app/warehouse/forms/buscar_rejilla.h"
#include "app/warehouse/forms/form_criterios_almacen.h"
#include "app/warehouse/forms/form_devoluciones_rep.h"

namespace warehouse {


namespace {

TDefinicionLista DefinicionHistoDevo() {
  TDefinicionLista d{"TFormHistoDevoRep",
                     "Histórico de Devoluciones de Repuestos",
                     "GridHistoDevoRep",
                     "HistoDevoRep",
                     "NOTAS",
                     94,
                     kSeccionHistoDevoluciones,
                     "IndiceDevoRep",
                     ColumnasDevoluciones()};
  d.tasas_en_porcentaje = true;
  return d;
}

}  // namespace

TFormHistoDevoRep::TFormHistoDevoRep(const calc::CalcContext& ctx, QWidget* owner, TMostrarInforme mostrar)
    : TFormListaAlmacen(ctx, DefinicionHistoDevo(), owner), mostrar_(std::move(mostrar)) {
  setMinimumSize(800, 600);
  // Seleccion depends on this mode to return more than one row.
  Grid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Grid()->setToolTip("Para seleccionar uno o varios registros pulse la tecla Cantrol + Clic de Ratón");
  connect(NuevoBoton("BtnEliminar", "Eliminar"), &QPushButton::clicked, this, &TFormHistoDevoRep::Eliminar);
  connect(NuevoBoton("BtnImprimir", "Imprimir"), &QPushButton::clicked, this, &TFormHistoDevoRep::Imprimir);
  connect(NuevoBoton("BtnFiltrar", "Filtrar"), &QPushButton::clicked, this, &TFormHistoDevoRep::Filtrar);
  connect(NuevoBoton("BtnEliminarFiltro", "Eliminar Filtro"), &QPushButton::clicked, this,
          &TFormHistoDevoRep::EliminarFiltro);
  connect(NuevoBoton("BtnVolverABdOriginal", "Restaurar datos en Origen"), &QPushButton::clicked, this,
          &TFormHistoDevoRep::Retornar);
  // Boton looks the button up by name, so this must follow the NuevoBoton call that creates it.
  Boton("BtnVolverABdOriginal")->setToolTip("Retornar datos a Bd. de Origen");
}

void TFormHistoDevoRep::LeerFiltro() {
  filtro_ = LeerFiltroDevoluciones(ctx_.estado->RutaConfigIni(), kSeccionHistoDevoluciones);
}
void TFormHistoDevoRep::AplicarFiltro(calc::TConsulta& q) {
  const std::string condicion = CondicionDevoluciones(filtro_);
  // With no criteria the condition is empty and no line is added, so the query stays unfiltered.
  if (!condicion.empty()) q.Linea(condicion);
}
bool TFormHistoDevoRep::HayFiltro() const { return HayFiltroDevoluciones(filtro_); }
std::optional<TCurrency> TFormHistoDevoRep::Total() {
  return TotalDevoluciones(ctx_, "HistoDevoRep", CondicionDevoluciones(filtro_));
}

// Turns the selected rows into record codes, dropping those without a positive one: rows 2 and 5
// with codes 17 and 0 give {17}. Qt's selectedRows counts only rows selected in full. The result
// may be empty.
std::vector<int> TFormHistoDevoRep::Seleccion() const {
  std::vector<int> filas;
  for (const QModelIndex& i : Grid()->selectionModel()->selectedRows()) filas.push_back(i.row());
  std::vector<int> codigos;
  for (int fila : filas) {
    const int codigo = CodigoFilaRejilla(*Grid(), fila);
    if (codigo > 0) codigos.push_back(codigo);
  }
  return codigos;
}

// The codes are read from the grid before Llenar rebuilds it, since row numbers mean nothing after
// a refill.
void TFormHistoDevoRep::Eliminar() {
  BorrarHistoDevoluciones(ctx_, Seleccion());
  Llenar();
}

void TFormHistoDevoRep::Retornar() {
  RetornarDevolucionesHistorico(ctx_, Seleccion());
  Llenar();
}

void TFormHistoDevoRep::Imprimir() {
  TCriteriosDevoluciones seleccion;
  int alcance = -1;
  MostrarCriterios(
      "TFormFiltroHistoDevoRep", ctx_, "Criterios de Filtrado", CriteriosConAlcance(seleccion, &alcance),
      [&] {
        // alcance is still -1 while no scope has been chosen, and then no report is made.
        if (alcance < 0) return;
        // Works on a copy so that an article taken from the current row does not stay in seleccion
        // for the next report from the same dialog.
        TCriteriosDevoluciones c = seleccion;
        // "Registro Seleccionado": the current row's article unless one is chosen.
        if (alcance == 0 && c.articulo <= 0 && CodigoActual() > 0) {
          // The row supplies its article, not its own code: if row 31 holds article 12, the report
          // covers the returns of article 12 that meet the other criteria, not just row 31.
          calc::TConsulta q(ctx_, calc::TBase::Principal,
                            {"Select Cod_Articulo Into Memory DbArt from HistoDevoRep", "Where Codigo = :c"});
          q.Param("c").SetAsInteger(CodigoActual());
          q.Abrir();
          // If the row is no longer there, the criteria stay as they were chosen.
          if (!q.q().IsEmpty()) c.articulo = calc::Entero(q.Campo("COD_ARTICULO"));
        }
        ImprimirInformeDevoluciones(ctx_, "HistoDevoRep", CondicionDevoluciones(c), mostrar_);
      },
      this, true);
  Llenar();
}

// The dialog edits a copy, and filtro_ changes only when the callback runs; closing it without
// that leaves the list's filter and the stored one as they were.
void TFormHistoDevoRep::Filtrar() {
  TCriteriosDevoluciones copia = filtro_;
  MostrarCriterios(
      "TFormFiltroHistoDevoRep", ctx_, "Criterios de Filtrado", CriteriosDevoluciones(copia, false),
      [&] {
        filtro_ = copia;
        GuardarFiltroDevoluciones(ctx_.estado->RutaConfigIni(), kSeccionHistoDevoluciones, filtro_);
      },
      this);
  Llenar();
}

void TFormHistoDevoRep::EliminarFiltro() {
  // The saved criteria stay: the dialog shows them again next time.
  filtro_ = {};
  Llenar();
}

void MostrarHistoDevoluciones(const calc::CalcContext& ctx, QWidget* owner, const TMostrarInforme& mostrar) {
  // Must stay a named local: an unnamed temporary would be destroyed before ShowModal runs. The 94
  // matches the number in DefinicionHistoDevo, so change both together.
  app::lists::TCodigoTemporal pantalla(ctx.estado->PantallaActual, 94);
  auto historia = common::CrearFormulario<TFormHistoDevoRep>(ctx, owner, mostrar);
  historia->ShowModal();
}

}  // namespace warehouse
