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
    : TVentanaEditorDocumento(owner),
      ctx_(ctx),
      editor_(std::make_unique<TEditorMantenimiento>(ctx, modo, vehiculo, registro, desdePendiente)) {
  setObjectName("FormEdMantenimiento");
  setWindowTitle("Editar Mantenimiento");
  resize(842, 524);
  const TPaginasEditor paginas_editor = CrearPaginas("PcMantto", "PanelDatos");
  QVBoxLayout* raiz = paginas_editor.raiz;
  QTabWidget* paginas = paginas_editor.paginas;
  QWidget* datos = paginas_editor.datos;
  QHBoxLayout* filas = paginas_editor.filas;
  auto* campos = new QFormLayout;
  filas->addLayout(campos);
  auto edit = [&](const char* nombre, const char* etiqueta) { return EditDatos(campos, nombre, etiqueta); };
  num_pedido_ = edit("EditNumPedido", "Parte Nº");
  fecha_ = edit("EditFecha", "Fecha");
  fecha_->setToolTip("Campo obligatorio");
  connect(fecha_, &QLineEdit::editingFinished, this, [this] {
    LeerControles();
    editor_->SalirFecha();
    Pintar();
  });
  km_ = edit("EditKilometros", "Kilómetros");
  common::PrepararEditNumero(km_, false, false);
  horas_ = edit("EditHoras", "Horas");
  common::PrepararEditNumero(horas_, false, false);
  taller_ = new QComboBox;
  taller_->setObjectName("CbTaller");
  taller_->setToolTip("Campo obligatorio");
  campos->addRow("Taller", taller_);
  connect(taller_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    const int codigo = taller_->itemData(i).toInt();
    if (codigo > 0) {
      editor_->ElegirTaller(codigo);
    } else {
      editor_->QuitarTaller();
    }
    ActualizarBotonAceptar();
  });
  factura_ = edit("EditFactura", "Factura");
  anverso_ = edit("EditAnverso", "Documento escaneado");

  auto* listas = new QVBoxLayout;
  filas->addLayout(listas);
  tareas_.Crear(this, listas, *editor_,
                 {"GridTareas", "", "GridOtrasTareas", "", "BtnBdAuxOtrasTareas",
                  "Base de datos Auxiliar de Otras Tareas"},
                 [this] { Pintar(); });
  connect(tareas_.Catalogo, &QToolButton::clicked, this, &TFormEdMantenimiento::ElegirOtraTarea);
  paginas->addTab(datos, "Tareas");
  for (const char* nombre : {"Horas Trabajo", "Materiales", "Trabajos Externos"}) {
    auto* hoja = new QWidget;
    hoja->setObjectName(QString::fromUtf8(nombre));
    hojas_.push_back(hoja);
    paginas->addTab(hoja, QString::fromUtf8(nombre));
  }
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmObservaciones");
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    if (pintando_) return;
    LeerControles();
    ActualizarBotonAceptar();
  });
  paginas->addTab(notas_, "Notas");

  AnadirBotones(raiz);
}

TFormEdMantenimiento::~TFormEdMantenimiento() = default;

void TFormEdMantenimiento::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  editor_->Mostrar();
  setWindowTitle(editor_->Titulo());
  taller_->clear();
  taller_->addItem(QString(), 0);
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbTalleres from Talleres Order By Taller"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    taller_->addItem(calc::Texto(q.Campo("TALLER")), calc::Entero(q.Campo("CODIGO")));
  }
  tareas_.LlenarOfrecidas();
  findChild<QWidget*>("PanelDatos")->setEnabled(editor_->DatosHabilitados());
  if (!lineas_[0] && editor_->Registro() > 0) {
    // The line lists of the record, once its code is known.
    const QString ini = ctx_.estado->RutaConfigIni();
    const auto tras = [this] { ActualizarBotonAceptar(); };
    lineas_[0] = CrearListaManoObra(ctx_, *editor_, ini, tras, hojas_[0]);
    lineas_[1] = CrearListaMateriales(ctx_, *editor_, ini, tras, hojas_[1]);
    lineas_[2] = CrearListaTrabajoExterno(ctx_, *editor_, ini, tras, hojas_[2]);
    for (std::size_t i = 0; i < lineas_.size(); ++i) lineas_[i]->IncrustarEn(hojas_[i]);
  }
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

void TFormEdMantenimiento::Pintar() {
  pintando_ = true;
  const TEditorMantenimiento::TDatos& d = editor_->Datos;
  CamposCabecera().Pintar(d);
  km_->setText(common::FormatearNumero(d.Kilometros, 0));
  if (notas_->toPlainText() != d.Observaciones) notas_->setPlainText(d.Observaciones);
  tareas_.Pintar();
  pintando_ = false;
  ActualizarBotonAceptar();
}

void TFormEdMantenimiento::LeerControles() {
  TEditorMantenimiento::TDatos& d = editor_->Datos;
  CamposCabecera().Leer(d);
  d.Kilometros = static_cast<int>(common::NumeroDeEdit(km_).value_or(0));
  d.Observaciones = notas_->toPlainText();
}

TCamposCabeceraMantto TFormEdMantenimiento::CamposCabecera() const {
  return {num_pedido_, fecha_, horas_, taller_, factura_, anverso_, 0, 12};
}

bool TFormEdMantenimiento::AceptarHabilitado() const { return editor_->AceptarHabilitado(); }

}  // namespace mantto
