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
  auto* raiz = new QVBoxLayout(this);
  auto* paginas = new QTabWidget(this);
  paginas->setObjectName("PcManttoEqui");
  raiz->addWidget(paginas);

  auto* datos = new QWidget;
  datos->setObjectName("PnlDatos");
  auto* filas = new QHBoxLayout(datos);
  auto* campos = new QFormLayout;
  filas->addLayout(campos);
  auto edit = [&](const char* nombre, const char* etiqueta) {
    auto* e = new QLineEdit;
    e->setObjectName(nombre);
    campos->addRow(QString::fromUtf8(etiqueta), e);
    connect(e, &QLineEdit::textEdited, this, [this] {
      LeerControles();
      ActualizarBotonAceptar();
    });
    return e;
  };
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
  cb_tareas_ = new QComboBox;
  cb_tareas_->setObjectName("CbTareas");
  tareas_ = new QListWidget;
  tareas_->setObjectName("DBGrid2");
  tareas_->setToolTip("Doble click: Eliminar Tarea de Mantenimiento");
  cb_otras_ = new QComboBox;
  cb_otras_->setObjectName("CbOtrasTareas");
  otras_ = new QListWidget;
  otras_->setObjectName("DBGrid3");
  otras_->setToolTip("Doble click: Eliminar");
  listas->addWidget(new QLabel("Tareas realizadas"));
  listas->addWidget(cb_tareas_);
  listas->addWidget(tareas_);
  listas->addWidget(new QLabel("Otras tareas"));
  auto* fila_otras = new QHBoxLayout;
  fila_otras->addWidget(cb_otras_, 1);
  auto* bd_otras = new QToolButton;
  bd_otras->setObjectName("BtnBdAuxOtrasTarManttoEqui");
  bd_otras->setText("...");
  bd_otras->setToolTip("Base de datos auxiliar de Otras Tareas");
  fila_otras->addWidget(bd_otras);
  listas->addLayout(fila_otras);
  connect(bd_otras, &QToolButton::clicked, this, &TFormEdManttoEqui::ElegirOtraTarea);
  listas->addWidget(otras_);
  auto elegir = [this](QComboBox* combo, bool otra) {
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo, otra](int i) {
      const int tarea = combo->itemData(i).toInt();
      if (tarea > 0) {
        if (otra) {
          editor_->AnadirOtraTarea(tarea);
        } else {
          editor_->AnadirTarea(tarea);
        }
      }
      Pintar();
    });
  };
  elegir(cb_tareas_, false);
  elegir(cb_otras_, true);
  auto borrar = [this](QListWidget* lista, bool otra) {
    connect(lista, &QListWidget::itemActivated, this, [this, lista, otra] { EliminarTareaActual(lista, otra); });
  };
  borrar(tareas_, false);
  borrar(otras_, true);
  AccionEmergenteEqui(tareas_, "AccionEliminarTareaMantto", "Eliminar Tarea de Mantenimiento", this,
                      [this] { EliminarTareaActual(tareas_, false); });
  AccionEmergenteEqui(otras_, "AccionEliminarOtrasTareasMantto", "Eliminar", this,
                      [this] { EliminarTareaActual(otras_, true); });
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
  cb_tareas_->clear();
  cb_tareas_->addItem(QString(), 0);
  for (const TTareaManttoEqui& t : editor_->TareasOfrecidas()) cb_tareas_->addItem(t.STarea, t.Tarea);
  cb_otras_->clear();
  cb_otras_->addItem(QString(), 0);
  for (const TTareaManttoEqui& t : editor_->OtrasTareasOfrecidas()) cb_otras_->addItem(t.STarea, t.Tarea);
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

void TFormEdManttoEqui::EliminarTareaActual(QListWidget* lista, bool otra) {
  QListWidgetItem* item = lista->currentItem();
  if (item == nullptr) return;
  const int fila = item->data(Qt::UserRole).toInt();
  if (otra) {
    editor_->EliminarOtraTarea(fila);
  } else {
    editor_->EliminarTarea(fila);
  }
  Pintar();
}

void TFormEdManttoEqui::ElegirOtraTarea() {
  const int elegida = mantto::AbrirTareasMantto(ctx_, CatalogoOtrasTareasManttoEqui(), true, this);
  cb_otras_->clear();
  cb_otras_->addItem(QString(), 0);
  for (const TTareaManttoEqui& t : editor_->OtrasTareasOfrecidas()) cb_otras_->addItem(t.STarea, t.Tarea);
  if (elegida > 0) editor_->AnadirOtraTarea(elegida);
  Pintar();
}

void TFormEdManttoEqui::Pintar() {
  pintando_ = true;
  const TEditorManttoEqui::TDatos& d = editor_->Datos;
  num_pedido_->setText(d.NumPedido);
  fecha_->setText(d.Fecha.isValid() ? d.Fecha.toString("dd/MM/yyyy") : QString());
  horas_->setText(common::FormatearNumero(d.Horas, 2));
  taller_->setCurrentIndex(std::max(0, taller_->findData(d.Taller)));
  factura_->setText(d.Factura);
  anverso_->setText(d.Anverso);
  if (notas_->toPlainText() != d.Notas) notas_->setPlainText(d.Notas);
  auto llenar = [](QListWidget* lista, const std::vector<TTareaManttoEqui>& filas) {
    lista->clear();
    for (const TTareaManttoEqui& t : filas) {
      auto* item = new QListWidgetItem(t.STarea, lista);
      item->setData(Qt::UserRole, t.Codigo);
    }
  };
  llenar(tareas_, editor_->Tareas());
  llenar(otras_, editor_->OtrasTareas());
  cb_tareas_->setCurrentIndex(0);
  cb_otras_->setCurrentIndex(0);
  pintando_ = false;
  ActualizarBotonAceptar();
}

void TFormEdManttoEqui::LeerControles() {
  TEditorManttoEqui::TDatos& d = editor_->Datos;
  d.NumPedido = num_pedido_->text().left(15);
  d.Fecha = QDate::fromString(fecha_->text(), "dd/MM/yyyy");
  d.Horas = common::NumeroDeEdit(horas_).value_or(0);
  d.Factura = factura_->text().left(15);
  d.Anverso = anverso_->text().left(250);
  d.Notas = notas_->toPlainText();
}

bool TFormEdManttoEqui::AceptarHabilitado() const { return editor_->AceptarHabilitado(); }

}  // namespace equipos
