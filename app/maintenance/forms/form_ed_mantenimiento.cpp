/*
 * Builds the editor window for one maintenance record on top of TVentanaEdMantto, which holds the
 * editor, the shared controls and the task lists. The constructor creates the controls and ties
 * them to the editor's data. FormShow then creates the three line lists and sets which counters
 * can be edited, so Lineas() returns null before the window is shown.
 */
#include "app/maintenance/forms/form_ed_mantenimiento.h"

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
#include "app/maintenance/forms/form_lineas_mantto.h"
#include "app/maintenance/forms/form_lineas_mantto_tareas.h"
#include "app/maintenance/forms/listas_tareas_mantto.h"
#include "common/controles_fecha.h"

namespace mantto {

TFormEdMantenimiento::TFormEdMantenimiento(const calc::CalcContext& ctx, int modo, int vehiculo, int registro,
                                           bool desdePendiente, QWidget* owner)
    : TVentanaEdMantto(ctx, owner, 0, 12, modo, vehiculo, registro, desdePendiente) {
  const TPaginasEditor paginas_editor = CrearVentana("FormEdMantenimiento", {842, 524}, "PcMantto", "PanelDatos");
  auto [raiz, paginas, datos, filas, campos] = paginas_editor;
  auto edit = [&](const char* nombre, const char* etiqueta) { return EditDatos(campos, nombre, etiqueta); };
  num_pedido_ = edit("EditNumPedido", "Parte Nº");
  fecha_ = edit("EditFecha", "Fecha");
  fecha_->setToolTip("Campo obligatorio");
  // The order matters: the typed values go to the editor first, its date rule then works on them,
  // and Pintar shows whatever the rule changed.
  connect(fecha_, &QLineEdit::editingFinished, this, [this] {
    LeerControles();
    editor_->SalirFecha();
    Pintar();
  });
  km_ = EditNumeroDatos(campos, "EditKilometros", "Kilómetros");
  horas_ = EditNumeroDatos(campos, "EditHoras", "Horas");
  campos->addRow("Taller", CrearTaller());
  taller_->setToolTip("Campo obligatorio");
  factura_ = edit("EditFactura", "Factura");
  anverso_ = edit("EditAnverso", "Documento escaneado");

  CrearTareas(filas, {"GridTareas", "", "GridOtrasTareas", "", "BtnBdAuxOtrasTareas",
                      "Base de datos Auxiliar de Otras Tareas"});
  // The order of these sheets fixes the page index that FormShow turns into a line type.
  CrearHojas(paginas_editor,
             {{"Horas Trabajo", "Horas Trabajo"},
              {"Materiales", "Materiales"},
              {"Trabajos Externos", "Trabajos Externos"}},
             "DbmObservaciones");
  // These take addresses inside the editor's Datos, so the editor object must not be replaced
  // while the window is in use.
  campos_.Entero(km_, &editor_->Datos.Kilometros);
  campos_.Memo(notas_, &editor_->Datos.Observaciones);

  AnadirBotones(raiz);
}

TFormEdMantenimiento::~TFormEdMantenimiento() = default;

void TFormEdMantenimiento::FormShow() {
  MostrarMantto(
      "PanelDatos", lineas_,
      [&](std::size_t i, std::function<void()> tras, QWidget* hoja) {
        // Follows the sheets made in the constructor: 0 is labour, 1 materials and 2 external
        // work. A sheet inserted or moved there needs the same change here.
        const TTipoLineasMantto tipo = i == 0   ? TTipoLineasMantto::ManoObra
                                       : i == 1 ? TTipoLineasMantto::Materiales
                                                : TTipoLineasMantto::TrabajoExterno;
        return CrearListaMantto(ctx_, *editor_, tipo, ctx_.estado->RutaConfigIni(), std::move(tras), hoja);
      },
      false);
  km_->setEnabled(editor_->KmHabilitado());
  horas_->setEnabled(editor_->HorasHabilitado());
  Pintar();
}

void TFormEdMantenimiento::ElegirOtraTarea() {
  int elegida = 0;
  {
    TFormTareasMantto lista(ctx_, CatalogoOtrasTareasMantto(), true, this);
    lista.ShowModal();
    elegida = lista.Elegida();
  }
  tareas_.ElegidaDelCatalogo(elegida);
}

}  // namespace mantto
