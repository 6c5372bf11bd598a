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
    : TVentanaEditorDocumento(owner),
      ctx_(ctx),
      editor_(std::make_unique<TEditorManttoEqui>(ctx, modo, equipo, registro, desdePendiente)) {
  setObjectName("TFormEdManttoEqui");
  setWindowTitle("Editar Mantenimiento");
  resize(861, 511);
  const TPaginasEditor paginas_editor = CrearPaginas("PcManttoEqui", "PnlDatos");
  QVBoxLayout* raiz = paginas_editor.raiz;
  QTabWidget* paginas = paginas_editor.paginas;
  QWidget* datos = paginas_editor.datos;
  QHBoxLayout* filas = paginas_editor.filas;
  auto* campos = new QFormLayout;
  filas->addLayout(campos);
  auto edit = [&](const char* nombre, const char* etiqueta) { return EditDatos(campos, nombre, etiqueta); };
  fecha_ = edit("EditFecha", "Fecha");
  horas_ = edit("EditHoras", "Horas");
  common::PrepararEditNumero(horas_, true, false);
  num_pedido_ = edit("EditNumPedido", "Parte Nº");
  factura_ = edit("EditFactura", "Factura");
  taller_ = new QComboBox;
  taller_->setObjectName("CbTaller");
  campos->addRow("Taller", ListaConCatalogoEqui(ctx_, taller_, "BtnBdAuxTaller", "Base de datos auxiliar de Talleres",
                                                catalogos::TCatalogo::Talleres, this, [this] {
                                                  LeerControles();
                                                  LlenarTalleres();
                                                  Pintar();
                                                }));
  connect(taller_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    const int codigo = taller_->itemData(i).toInt();
    if (codigo > 0) {
      editor_->ElegirTaller(codigo);
    } else {
      editor_->QuitarTaller();
    }
    ActualizarBotonAceptar();
  });
  anverso_ = new QLineEdit;
  anverso_->setObjectName("EditAnverso");
  anverso_->setMaxLength(250);
  connect(anverso_, &QLineEdit::textEdited, this, [this] {
    LeerControles();
    ActualizarBotonAceptar();
  });
  campos->addRow("Documento escaneado", DocumentoConSelectorEqui(ctx_, anverso_, "BtnSelFicheroA", QString(), this,
                                                                 [this] {
                                                                   LeerControles();
                                                                   ActualizarBotonAceptar();
                                                                 }));

  auto* listas = new QVBoxLayout;
  filas->addLayout(listas);
  tareas_.Crear(this, listas, *editor_,
                 {"DBGrid2", "Doble click: Eliminar Tarea de Mantenimiento", "DBGrid3", "Doble click: Eliminar",
                  "BtnBdAuxOtrasTarManttoEqui", "Base de datos auxiliar de Otras Tareas"},
                 [this] { Pintar(); });
  connect(tareas_.Catalogo, &QToolButton::clicked, this, &TFormEdManttoEqui::ElegirOtraTarea);
  AccionEmergenteEqui(tareas_.Tareas, "AccionEliminarTareaMantto", "Eliminar Tarea de Mantenimiento", this,
                      [this] { tareas_.EliminarActual(tareas_.Tareas); });
  AccionEmergenteEqui(tareas_.Otras, "AccionEliminarOtrasTareasMantto", "Eliminar", this,
                      [this] { tareas_.EliminarActual(tareas_.Otras); });
  paginas->addTab(datos, "Tareas");
  for (const char* nombre : {"TsHorasTrabajo", "TsMateriales", "TsTrabExtMttoEqui"}) {
    auto* hoja = new QWidget;
    hoja->setObjectName(nombre);
    hojas_.push_back(hoja);
  }
  paginas->addTab(hojas_[0], "Horas Trabajo");
  paginas->addTab(hojas_[1], "Materiales");
  paginas->addTab(hojas_[2], "Trabajos Externos");
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmNotas");
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    if (pintando_) return;
    LeerControles();
    ActualizarBotonAceptar();
  });
  paginas->addTab(notas_, "Notas");

  AnadirBotones(raiz);
}

TFormEdManttoEqui::~TFormEdManttoEqui() = default;

void TFormEdManttoEqui::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  editor_->Mostrar();
  setWindowTitle(editor_->Titulo());
  LlenarTalleres();
  tareas_.LlenarOfrecidas();
  findChild<QWidget*>("PnlDatos")->setEnabled(editor_->DatosHabilitados());
  if (!lineas_[0] && editor_->Registro() > 0) {
    const QString ini = ctx_.estado->RutaConfigIni();
    const auto tras = [this] { ActualizarBotonAceptar(); };
    for (std::size_t i = 0; i < lineas_.size(); ++i) {
      lineas_[i] = CrearListaEqui(ctx_, *editor_, ListaManttoEqui(static_cast<int>(i)), ini, tras, hojas_[i]);
      lineas_[i]->IncrustarEn(hojas_[i]);
      // Painted now, not only when its page first shows (a modal run or a
      // picture of the window sees the record's lines).
      lineas_[i]->Refrescar();
    }
  }
  Pintar();
}

void TFormEdManttoEqui::LlenarTalleres() {
  taller_->clear();
  taller_->addItem(QString(), 0);
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbTalleres from Talleres Order By Taller"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    taller_->addItem(calc::Texto(q.Campo("TALLER")), calc::Entero(q.Campo("CODIGO")));
  }
}

void TFormEdManttoEqui::ElegirOtraTarea() {
  const int elegida = mantto::AbrirTareasMantto(ctx_, CatalogoOtrasTareasManttoEqui(), true, this);
  tareas_.ElegidaDelCatalogo(elegida);
}

void TFormEdManttoEqui::Pintar() {
  pintando_ = true;
  const TEditorManttoEqui::TDatos& d = editor_->Datos;
  CamposCabecera().Pintar(d);
  if (notas_->toPlainText() != d.Notas) notas_->setPlainText(d.Notas);
  tareas_.Pintar();
  pintando_ = false;
  ActualizarBotonAceptar();
}

void TFormEdManttoEqui::LeerControles() {
  TEditorManttoEqui::TDatos& d = editor_->Datos;
  CamposCabecera().Leer(d);
  d.Notas = notas_->toPlainText();
}

mantto::TCamposCabeceraMantto TFormEdManttoEqui::CamposCabecera() const {
  return {num_pedido_, fecha_, horas_, taller_, factura_, anverso_, 2, 15};
}

bool TFormEdManttoEqui::AceptarHabilitado() const { return editor_->AceptarHabilitado(); }

}  // namespace equipos
