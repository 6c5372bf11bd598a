/*
 * Builds the maintenance editor's window on the shared base mantto::TVentanaEdMantto. The
 * constructor lays out the edits, the task lists and the three line pages; FormShow then creates
 * the line lists and paints. A change made in the window is first read with LeerControles, and
 * only then are lists refilled, values painted or the Accept button updated.
 */
#include "app/equipment/forms/form_ed_mantto_equi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/equipment/forms/botones_editores_equi.h"
#include "app/equipment/forms/form_lineas_equi.h"
#include "app/equipment/otras_tareas_mantto_equi.h"
#include "app/maintenance/forms/listas_tareas_mantto.h"
#include "app/maintenance/ventanas_tareas_mantto.h"
#include "common/controles_fecha.h"

namespace equipos {

TFormEdManttoEqui::TFormEdManttoEqui(const calc::CalcContext& ctx, int modo, int equipo, int registro,
                                     bool desdePendiente, QWidget* owner)
    : TVentanaEdMantto(ctx, owner, 2, 15, modo, equipo, registro, desdePendiente) {
  const TPaginasEditor paginas_editor = CrearVentana("TFormEdManttoEqui", {861, 511}, "PcManttoEqui", "PnlDatos");
  auto [raiz, paginas, datos, filas, campos] = paginas_editor;
  auto edit = [&](const char* nombre, const char* etiqueta) { return EditDatos(campos, nombre, etiqueta); };
  fecha_ = edit("EditFecha", "Fecha");
  horas_ = edit("EditHoras", "Horas");
  common::PrepararEditNumero(horas_, true, false);
  num_pedido_ = edit("EditNumPedido", "Parte Nº");
  factura_ = edit("EditFactura", "Factura");
  campos->addRow("Taller", ListaConCatalogoEqui(ctx_, CrearTaller(), "BtnBdAuxTaller",
                                                "Base de datos auxiliar de Talleres",
                                                catalogos::TCatalogo::Talleres, this, [this] {
                                                  // What was typed is read before the workshops are
                                                  // refilled and the window painted, so those steps
                                                  // start from current values.
                                                  LeerControles();
                                                  LlenarTalleres();
                                                  Pintar();
                                                }));
  anverso_ = new QLineEdit;
  anverso_->setObjectName("EditAnverso");
  anverso_->setMaxLength(250);
  // textEdited comes only from the user's typing, not from setText, so painting this edit does not
  // run the handler.
  connect(anverso_, &QLineEdit::textEdited, this, [this] {
    LeerControles();
    ActualizarBotonAceptar();
  });
  // A path set by code emits no textEdited, so the selector needs its own callback with the same
  // two steps.
  campos->addRow("Documento escaneado", DocumentoConSelectorEqui(ctx_, anverso_, "BtnSelFicheroA", QString(), this,
                                                                 [this] {
                                                                   LeerControles();
                                                                   ActualizarBotonAceptar();
                                                                 }));

  CrearTareas(filas,
              {"DBGrid2", "Doble click: Eliminar Tarea de Mantenimiento", "DBGrid3", "Doble click: Eliminar",
               "BtnBdAuxOtrasTarManttoEqui", "Base de datos auxiliar de Otras Tareas"});
  AccionEmergenteEqui(tareas_.Tareas, "AccionEliminarTareaMantto", "Eliminar Tarea de Mantenimiento", this,
                      [this] { tareas_.EliminarActual(tareas_.Tareas); });
  AccionEmergenteEqui(tareas_.Otras, "AccionEliminarOtrasTareasMantto", "Eliminar", this,
                      [this] { tareas_.EliminarActual(tareas_.Otras); });
  // The order of these pages is the index used in lineas_ and in FormShow: 0 work hours, 1
  // materials, 2 external work.
  CrearHojas(paginas_editor,
             {{"TsHorasTrabajo", "Horas Trabajo"}, {"TsMateriales", "Materiales"},
              {"TsTrabExtMttoEqui", "Trabajos Externos"}},
             "DbmNotas");
  // The address of the notes is handed over, not a copy, so editor_ and its Datos must stay in
  // place while the memo is bound.
  campos_.Memo(notas_, &editor_->Datos.Notas);

  AnadirBotones(raiz);
}

TFormEdManttoEqui::~TFormEdManttoEqui() = default;

// Runs the factory below for the pages, then paints once the lists exist. The page index is cast
// straight to ListaManttoEqui, so page 1 asks for ListaManttoEqui(1); reordering the pages means
// reordering that enumeration too.
void TFormEdManttoEqui::FormShow() {
  MostrarMantto(
      "PnlDatos", lineas_,
      [&](std::size_t i, std::function<void()> tras, QWidget* hoja) {
        return CrearListaEqui(ctx_, *editor_, ListaManttoEqui(static_cast<int>(i)), ctx_.estado->RutaConfigIni(),
                              std::move(tras), hoja);
      },
      true);
  Pintar();
}

// The catalogue's result is passed on unchanged, so the case of nothing chosen is left to
// tareas_.ElegidaDelCatalogo.
void TFormEdManttoEqui::ElegirOtraTarea() {
  const int elegida = mantto::AbrirTareasMantto(ctx_, CatalogoOtrasTareasManttoEqui(), true, this);
  tareas_.ElegidaDelCatalogo(elegida);
}

}  // namespace equipos
