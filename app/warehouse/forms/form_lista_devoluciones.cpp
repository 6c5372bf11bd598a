/*
 * Builds the toolbar and the named script actions for a returns list and supplies the amount
 * columns and the no-row check. The constructor ties each button and action to a member function
 * of the concrete list, so a click and a script run the same step. The set depends on the caller's
 * TBotonesDevoluciones: lists with `alta` get buttons to add and edit. Searching goes to the base
 * list, and repeating a search stays disabled until one has been run.
 */
#include "app/warehouse/forms/form_lista_devoluciones.h"

#include <QPushButton>

#include "common/mensajes.h"

namespace warehouse {

// Appends in display order: seven columns without `tasas`, nine with it, each rate placed just
// before the amount it belongs to. The null index means that clicking these titles chooses no
// order.
void AnadirImportesDevolucion(std::vector<TColumnaLista>& columnas, bool tasas) {
  columnas.insert(columnas.end(), {{"CANTIDAD", "Cantidad", true, nullptr},
                                   {"PRECIO", "Precio", true, nullptr},
                                   {"IMPORTE", "Importe", true, nullptr}});
  if (tasas) columnas.push_back({"TIPO_DESCUENTO", "% Descto.", true, nullptr});
  columnas.insert(columnas.end(), {{"DESCUENTO", "Descuento", true, nullptr},
                                   {"BASE_IMPONIBLE", "Base Imponible", true, nullptr}});
  if (tasas) columnas.push_back({"TIPO_IMPUESTO", "% Impuesto", true, nullptr});
  columnas.insert(columnas.end(),
                  {{"IMPUESTOS", "Impuestos", true, nullptr}, {"TOTAL", "Total", true, nullptr}});
}

TFormListaDevoluciones::TFormListaDevoluciones(const calc::CalcContext& ctx, TDefinicionLista definicion,
                                               const TBotonesDevoluciones& botones, QWidget* owner,
                                               TMostrarInforme mostrar)
    : TFormListaAlmacen(ctx, std::move(definicion), owner), mostrar_(std::move(mostrar)) {
  // The step is held as a member pointer and called through `this`, so virtual dispatch picks the
  // concrete list's override at the click. Several steps are pure virtual here and must not run
  // during this constructor.
  const auto boton = [this](const char* nombre, const QString& texto, auto paso) {
    connect(NuevoBoton(nombre, texto), &QPushButton::clicked, this, [this, paso] { (this->*paso)(); });
  };
  if (botones.alta) {
    boton("BtnAnadir", "Añadir", &TFormListaDevoluciones::Anadir);
    boton("BtnEditar", "Editar", &TFormListaDevoluciones::Editar);
  }
  boton("BtnEliminar", "Eliminar", &TFormListaDevoluciones::Eliminar);
  boton("BtnImprimir", "Imprimir", &TFormListaDevoluciones::Imprimir);
  boton("BtnFiltrar", "Filtrar", &TFormListaDevoluciones::Filtrar);
  boton("BtnEliminarFiltro", "Eliminar Filtro", &TFormListaDevoluciones::EliminarFiltro);
  boton("BtnPasarHistorico", "Pasar Datos al Histórico", &TFormListaDevoluciones::PasarHistorico);
  // "Repetir Busqueda" waits for a first search.
  connect(NuevoBoton("BtnBuscar", "Buscar Devolución"), &QPushButton::clicked, this, [this] {
    Buscar(false);
    Boton("BtnRepiteBucar")->setEnabled(true);
  });
  connect(NuevoBoton("BtnRepiteBucar", "Repetir Busqueda"), &QPushButton::clicked, this,
          [this] { Buscar(true); });
  // Looked up by name, so this has to follow the NuevoBoton call that creates the button.
  Boton("BtnRepiteBucar")->setEnabled(false);
  boton("BtnHistorico", QString::fromUtf8(botones.historico), &TFormListaDevoluciones::Historico);
  if (botones.consejo_historico != nullptr)
    Boton("BtnHistorico")->setToolTip(QString::fromUtf8(botones.consejo_historico));
  // The actions a script presses by name.
  const auto accion = [this](const char* nombre, const QString& texto, auto paso) {
    Acciones().Add({nombre, texto});
    Acciones().OnExecute(nombre, [this, paso] { (this->*paso)(); });
  };
  // Scripts get a different set from the toolbar: with `alta` only the add action, without it
  // delete and print. The three actions after this choice are registered in both cases.
  if (botones.alta) {
    accion("AccionAnadir", "Añadir", &TFormListaDevoluciones::Anadir);
  } else {
    accion("AccionEliminar", "Eliminar", &TFormListaDevoluciones::Eliminar);
    accion("AccionImprimir", "Imprimir", &TFormListaDevoluciones::Imprimir);
  }
  accion("AccionFiltro", "Filtrar", &TFormListaDevoluciones::Filtrar);
  accion("AccionPasarDatosHisto", "Pasar Datos al Histórico", &TFormListaDevoluciones::PasarHistorico);
  accion("AccionHistorico", QString::fromUtf8(botones.historico), &TFormListaDevoluciones::Historico);
}

bool TFormListaDevoluciones::HayFilaActual(const char* titulo, const char* texto) const {
  if (CodigoActual() != 0) return true;
  common::MostrarMensaje(titulo, texto, common::TipoMensaje::Error);
  return false;
}

}  // namespace warehouse
