#include "app/incidents/forms/form_ed_accidentes.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/incidents/forms/form_lineas_accidentes.h"
#include "common/controles_fecha.h"

namespace incidencias {

namespace {

const char* const kFiltroImagenesAcci =
    "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;All (*.*)";

void LlenarComboAcci(const calc::CalcContext& ctx, QComboBox* combo, const std::string& tabla,
                     const std::string& campo) {
  combo->clear();
  combo->addItem(QString(), 0);
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {"Select * Into Memory DbComboAcci from " + tabla + " Order By " + campo});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    combo->addItem(calc::Texto(q.Campo(campo)), calc::Entero(q.Campo("CODIGO")));
  }
}

}  // namespace

using TD = TEditorAccidentes::TDatos;

TFormEdAccidentes::TFormEdAccidentes(const calc::CalcContext& ctx, int modo, int vehiculo, int accidente,
                                     QWidget* owner)
    : tFormBase(owner), ctx_(ctx), editor_(std::make_unique<TEditorAccidentes>(ctx, modo, vehiculo, accidente)) {
  setObjectName("FormEdAccidentes");
  setWindowTitle("Editar Accidente");
  resize(785, 560);
  auto* raiz = new QVBoxLayout(this);
  paginas_ = new QTabWidget(this);
  paginas_->setObjectName("PcEdAccidentes");
  raiz->addWidget(paginas_);

  auto memo = [&](const char* nombre, QString TD::*campo) {
    auto* m = new QPlainTextEdit;
    m->setObjectName(nombre);
    m->setMinimumHeight(48);
    memos_.emplace_back(m, campo);
    connect(m, &QPlainTextEdit::textChanged, this, [this] {
      if (pintando_) return;
      LeerControles();
      ActualizarBotonAceptar();
    });
    return m;
  };
  auto texto = [&](const char* nombre, QString TD::*campo) {
    QLineEdit* e = Edit(nombre);
    textos_.emplace_back(e, campo);
    return e;
  };
  auto fecha = [&](const char* nombre, QDate TD::*campo) {
    QLineEdit* e = Edit(nombre);
    e->setInputMask("99/99/9999;_");
    fechas_.emplace_back(e, campo);
    return e;
  };

  // ---- Own vehicle
  auto* propio = new QWidget;
  propio->setObjectName("PnlDatosPropio");
  auto* rejilla = new QGridLayout(propio);
  auto* izquierda = new QFormLayout;
  rejilla->addLayout(izquierda, 0, 0);
  conductor_ = new QComboBox;
  conductor_->setObjectName("CbConductor");
  izquierda->addRow("Conductor", conductor_);
  connect(conductor_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    LeerControles();
    editor_->ElegirConductor(conductor_->itemData(i).toInt());
    Pintar();
  });
  izquierda->addRow("Datos Conductor", memo("DbmDatosConductorPro", &TD::DatosConductor));
  izquierda->addRow("Fecha", fecha("EditFecha", &TD::Fecha));
  izquierda->addRow("Daños", memo("DbmDanos", &TD::DanosPro));
  taller_ = new QComboBox;
  taller_->setObjectName("CbTaller");
  izquierda->addRow("Taller", taller_);
  connect(taller_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    LeerControles();
    editor_->ElegirTaller(taller_->itemData(i).toInt());
    Pintar();
  });
  auto* derecha = new QFormLayout;
  rejilla->addLayout(derecha, 0, 1);
  derecha->addRow("Descripción", memo("DbmDescripcion", &TD::Descripcion));
  auto* documento = new QHBoxLayout;
  documento->addWidget(texto("EditAnverso", &TD::Anverso), 1);
  auto* elegir = new QPushButton("...");
  elegir->setObjectName("BtnSelFicheroA");
  elegir->setToolTip("Seleccionar fichero");
  documento->addWidget(elegir);
  connect(elegir, &QPushButton::clicked, this, [this] {
    ElegirDocumento(QFileDialog::getOpenFileName(this, QString(), ctx_.estado->CarpetaPrograma + "/Documentos",
                                                 "All (*.*)"));
  });
  derecha->addRow("Documento", documento);
  derecha->addRow("Factura", texto("EditFactura", &TD::Factura));
  km_ = Edit("EditKm");
  common::PrepararEditNumero(km_, false, false);
  derecha->addRow("Kilómetros", km_);
  horas_ = Edit("EditHoras");
  common::PrepararEditNumero(horas_, true, false);
  derecha->addRow("Horas", horas_);
  derecha->addRow("Entra Taller", fecha("EditEntraTaller", &TD::EntraTaller));
  derecha->addRow("Sale Taller", fecha("EditSaleTaller", &TD::SaleTaller));
  connect(findChild<QLineEdit*>("EditSaleTaller"), &QLineEdit::editingFinished, this, [this] {
    LeerControles();
    editor_->SalirFechaSalida();
  });
  auto* fotos = new QHBoxLayout;
  for (int i = 0; i < kImagenesAccidente; ++i) {
    auto* l = new QLabel;
    l->setObjectName(QStringLiteral("Imagen%1").arg(i + 1));
    l->setToolTip(QStringLiteral("Imagen %1 (Doble Click para Capturar)").arg(i + 1));
    l->setFixedSize(120, 90);
    l->setFrameShape(QFrame::Box);
    l->setScaledContents(true);
    l->installEventFilter(this);
    imagenes_[static_cast<std::size_t>(i)] = l;
    fotos->addWidget(l);
  }
  fotos->addStretch();
  rejilla->addLayout(fotos, 1, 0, 1, 2);
  paginas_->addTab(propio, QStringLiteral("Vehículo Própio"));

  // ---- Opposing vehicle
  auto* contrario = new QWidget;
  contrario->setObjectName("PnlDatosContrario");
  auto* c = new QGridLayout(contrario);
  auto* ci = new QFormLayout;
  auto* cd = new QFormLayout;
  c->addLayout(ci, 0, 0);
  c->addLayout(cd, 0, 1);
  ci->addRow("Matrícula", texto("EditMatricula", &TD::MatriculaCon));
  ci->addRow("Marca", texto("EditMarcaVehiCon", &TD::MarcaCon));
  ci->addRow("Modelo", texto("EditModeloVehiCon", &TD::ModeloCon));
  ci->addRow("Propietario", texto("EditPropietarioCon", &TD::PropietarioCon));
  ci->addRow("Conductor", texto("EditConductorCon", &TD::ConductorCon));
  ci->addRow("Datos Conductor", memo("DbmDatosConduCon", &TD::DatosConducCon));
  cd->addRow("Aseguradora", texto("EditAseguradoraCon", &TD::SeguroCon));
  cd->addRow("Póliza Núm", texto("EditSeguroCon", &TD::PolizaCon));
  cd->addRow("Comunicado", fecha("EditComunicado", &TD::Comunicado));
  cd->addRow("Daños", memo("DbmDanosCon", &TD::DanosAje));
  cd->addRow("Notas", memo("DbmNotas", &TD::Observaciones));
  paginas_->addTab(contrario, QStringLiteral("Vehículo Contrario"));

  for (const char* nombre : {"Mano de Obra", "Materiales", "Taller externo"}) {
    auto* hoja = new QWidget;
    hoja->setObjectName(QString::fromUtf8(nombre));
    hojas_.push_back(hoja);
    paginas_->addTab(hoja, QString::fromUtf8(nombre));
  }

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  aceptar_ = new QPushButton("&Aceptar");
  aceptar_->setObjectName("BtnAceptar");
  aceptar_->setToolTip("Aceptar los datos y cerrar el diálogo");
  aceptar_->setDefault(true);
  cancelar_ = new QPushButton("&Cancelar");
  cancelar_->setObjectName("BtnCancelar");
  cancelar_->setToolTip("Rechazar los datos y cerrar el diálogo");
  botones->addWidget(aceptar_);
  botones->addWidget(cancelar_);
  raiz->addLayout(botones);
  connect(aceptar_, &QPushButton::clicked, this, [this] {
    LeerControles();
    if (editor_->Aceptar()) accept();
  });
  connect(cancelar_, &QPushButton::clicked, this, [this] {
    if (!editor_->Cancelar()) return;
    resuelto_ = true;
    reject();
  });
}

TFormEdAccidentes::~TFormEdAccidentes() = default;

QLineEdit* TFormEdAccidentes::Edit(const char* nombre) {
  auto* e = new QLineEdit;
  e->setObjectName(nombre);
  connect(e, &QLineEdit::textEdited, this, [this] {
    LeerControles();
    ActualizarBotonAceptar();
  });
  return e;
}

void TFormEdAccidentes::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  editor_->Mostrar();
  setWindowTitle(editor_->Titulo());
  LlenarComboAcci(ctx_, conductor_, "Conductores", "CONDUCTOR");
  LlenarComboAcci(ctx_, taller_, "Talleres", "TALLER");
  for (const char* panel : {"PnlDatosPropio", "PnlDatosContrario"}) {
    findChild<QWidget*>(panel)->setEnabled(editor_->DatosHabilitados());
  }
  km_->setEnabled(editor_->KmHabilitado());
  horas_->setEnabled(editor_->HorasHabilitado());
  if (!lineas_[0] && (editor_->Accidente() > 0 || editor_->Modo() == 1)) {
    const QString ini = ctx_.estado->RutaConfigIni();
    const auto tras = [this] { ActualizarBotonAceptar(); };
    const TTipoLineasAccidente tipos[] = {TTipoLineasAccidente::ManoObra, TTipoLineasAccidente::Materiales,
                                          TTipoLineasAccidente::TrabajoExterno};
    for (std::size_t i = 0; i < lineas_.size(); ++i) {
      lineas_[i] = CrearListaAccidente(ctx_, *editor_, tipos[i], ini, tras, hojas_[i]);
      lineas_[i]->IncrustarEn(hojas_[i]);
    }
  }
  Pintar();
  if (editor_->Modo() == 3) cancelar_->setFocus();
}

void TFormEdAccidentes::Pintar() {
  pintando_ = true;
  const TD& d = editor_->Datos;
  for (auto& [edit, campo] : textos_) edit->setText(d.*campo);
  for (auto& [edit, campo] : fechas_) edit->setText(common::TextoFecha(d.*campo));
  for (auto& [memo, campo] : memos_) {
    if (memo->toPlainText() != d.*campo) memo->setPlainText(d.*campo);
  }
  km_->setText(common::FormatearNumero(d.Kilometros, 0));
  horas_->setText(common::FormatearNumero(d.Horas, d.Horas == static_cast<long long>(d.Horas) ? 0 : 2));
  conductor_->setCurrentIndex(std::max(0, conductor_->findData(d.Conductor)));
  taller_->setCurrentIndex(std::max(0, taller_->findData(d.Taller)));
  for (int i = 0; i < kImagenesAccidente; ++i) {
    const QString fichero = editor_->ImagenMostrada(i);
    imagenes_[static_cast<std::size_t>(i)]->setPixmap(fichero.isEmpty() ? QPixmap() : QPixmap(fichero));
  }
  pintando_ = false;
  ActualizarBotonAceptar();
}

void TFormEdAccidentes::LeerControles() {
  TD& d = editor_->Datos;
  for (auto& [edit, campo] : textos_) d.*campo = edit->text();
  for (auto& [edit, campo] : fechas_) d.*campo = QDate::fromString(edit->text(), "dd/MM/yyyy");
  for (auto& [memo, campo] : memos_) d.*campo = memo->toPlainText();
  d.Factura = d.Factura.toUpper().left(12);
  d.Kilometros = static_cast<int>(common::NumeroDeEdit(km_).value_or(0));
  d.Horas = common::NumeroDeEdit(horas_).value_or(0);
}

void TFormEdAccidentes::ActualizarBotonAceptar() { aceptar_->setEnabled(editor_->AceptarHabilitado()); }

void TFormEdAccidentes::ElegirImagen(int ranura, const QString& fichero) {
  LeerControles();
  if (editor_->ElegirImagen(ranura, fichero)) Pintar();
}

void TFormEdAccidentes::ElegirDocumento(const QString& fichero) {
  LeerControles();
  if (editor_->ElegirAnverso(fichero)) Pintar();
}

bool TFormEdAccidentes::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::MouseButtonDblClick && editor_->DatosHabilitados()) {
    for (int i = 0; i < kImagenesAccidente; ++i) {
      if (objeto == imagenes_[static_cast<std::size_t>(i)]) {
        ElegirImagen(i, QFileDialog::getOpenFileName(this, QStringLiteral("Capturar Imágenes"),
                                                     ctx_.estado->RutaImagenes(), kFiltroImagenesAcci));
        return true;
      }
    }
  }
  return tFormBase::eventFilter(objeto, evento);
}

void TFormEdAccidentes::done(int resultado) {
  // Closed another way (the window's close button): the staged lines are
  // undone as Cancel does, after its question; No keeps the editor open.
  if (resultado != QDialog::Accepted && !resuelto_ && !editor_->Aceptado()) {
    if (!editor_->Cancelar()) return;
  }
  resuelto_ = true;
  tFormBase::done(resultado);
}

void TFormEdAccidentes::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    if (editor_->Escape()) {
      resuelto_ = true;
      reject();
    }
    return;
  }
  tFormBase::keyPressEvent(evento);
}

}  // namespace incidencias
