#include "app/tyres/forms/form_ed_ruedas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/kit/documento_escaneado.h"
#include "app/kit/forms/form_lineas.h"
#include "app/kit/forms/form_lineas_dialogos.h"
#include "app/maintenance/mano_obra_mantto.h"
#include "app/purchasing/ventanas_compras.h"
#include "app/tyres/lineas_ruedas.h"
#include "common/controles_fecha.h"

namespace ruedas {

namespace {

kit::TFormLineas* CrearLista(const calc::CalcContext& ctx, TEditorRuedas& editor, TTipoLineasRueda tipo,
                             std::function<void()> tras, QWidget* owner) {
  const kit::TDescripcionLineas& desc = DescripcionLineasRueda(tipo);
  const QString ini = ctx.estado->RutaConfigIni();
  auto* lista = new kit::TFormLineas(
      ctx, tipo == TTipoLineasRueda::ManoObra ? "TFormHorasRepRuedas" : "TFormRepuRuedas",
      [&ctx, &editor, &desc, ini](app::lists::TPageState& estado) {
        return std::make_unique<kit::TListaLineas>(ctx, editor, desc, estado, ini);
      },
      true, {}, std::move(tras), {}, owner);
  if (tipo == TTipoLineasRueda::ManoObra) {
    lista->FijarDialogo([ctx, &editor, &desc, lista](int modo, int linea) {
      kit::TFormEdHorasRep dialogo(ctx, editor, desc, modo, linea, [ctx] { return mantto::OperariosOfrecidos(ctx); },
                                   lista);
      const bool cambio = dialogo.ShowModal() == QDialog::Accepted || dialogo.Cambio();
      if (cambio) editor.LineaCambiada();
      return cambio;
    });
  } else {
    lista->FijarDialogo([ctx, &editor, lista](int modo, int linea) {
      const auto m = modo == 1   ? purchasing::TModoEdicion::Anadir
                     : modo == 2 ? purchasing::TModoEdicion::Editar
                                 : purchasing::TModoEdicion::Eliminar;
      const purchasing::TCambiosLinea cambios =
          purchasing::AbrirEditorMaterial(ctx, editor.Edicion(), purchasing::MiembroMaterial("RepuRuedas"), m, linea,
                                          PadreRepuRuedas(ctx, editor), lista);
      const bool cambio = cambios.anadida || cambios.modificada || cambios.eliminada;
      if (cambio) editor.LineaCambiada();
      return cambio;
    });
  }
  return lista;
}

}  // namespace

TFormEdRuedas::TFormEdRuedas(const calc::CalcContext& ctx, int modo, int vehiculo, int rueda, QWidget* owner)
    : tFormBase(owner), ctx_(ctx), editor_(std::make_unique<TEditorRuedas>(ctx, modo, vehiculo, rueda)) {
  setObjectName("FormEdRuedas");
  setWindowTitle("Editar Neumaticos");
  auto* raiz = new QVBoxLayout(this);
  auto* paginas = new QTabWidget(this);
  paginas->setObjectName("PcEdRuedas");
  raiz->addWidget(paginas);

  auto* datos = new QWidget;
  datos->setObjectName("PanelDatos");
  auto* columnas = new QHBoxLayout(datos);
  auto* campos = new QFormLayout;
  columnas->addLayout(campos);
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
  connect(fecha_, &QLineEdit::editingFinished, this, [this] {
    LeerControles();
    editor_->SalirFecha();
    Pintar();
  });
  km_ = edit("EditKilometros", "Kilómetros");
  common::PrepararEditNumero(km_, false, false);
  horas_ = edit("EditHoras", "Horas");
  common::PrepararEditNumero(horas_, false, false);
  factura_ = edit("EditFactura", "Factura");
  taller_ = new QComboBox;
  taller_->setObjectName("CbTaller");
  // Room for a workshop's whole name: the workshops are read after the
  // window has taken its size.
  taller_->setMinimumContentsLength(32);
  taller_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  campos->addRow("Taller", taller_);
  connect(taller_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    editor_->ElegirTaller(taller_->itemData(i).toInt());
    ActualizarBotonAceptar();
  });
  notas_ = new QPlainTextEdit;
  notas_->setObjectName("DbmNotas");
  campos->addRow("Notas", notas_);
  connect(notas_, &QPlainTextEdit::textChanged, this, [this] {
    if (pintando_) return;
    LeerControles();
    ActualizarBotonAceptar();
  });
  auto* documentos = new QGroupBox(" Documentos escaneados ");
  auto* filas_doc = new QFormLayout(documentos);
  auto documento = [&](const char* nombre, const char* boton, const char* etiqueta, bool anverso) {
    auto* e = new QLineEdit;
    e->setObjectName(nombre);
    e->setReadOnly(true);
    auto* b = new QToolButton;
    b->setObjectName(boton);
    b->setText("...");
    b->setToolTip("Seleccionar fichero");
    auto* fila = new QHBoxLayout;
    fila->addWidget(e, 1);
    fila->addWidget(b);
    filas_doc->addRow(etiqueta, fila);
    connect(b, &QToolButton::clicked, this, [this, anverso] {
      const QString ruta = QFileDialog::getOpenFileName(this, QString(), ctx_.estado->CarpetaPrograma + "/Documentos",
                                                        kit::FiltroDocumentosEscaneados());
      if (ruta.isEmpty()) return;
      if (anverso) {
        ElegirAnverso(ruta);
      } else {
        ElegirReverso(ruta);
      }
    });
    return e;
  };
  anverso_ = documento("EditAnverso", "BtnSelFicheroA", "Anverso", true);
  reverso_ = documento("EditReverso", "BtnSelFicheroR", "Reverso", false);
  campos->addRow(documentos);

  auto* localizacion = new QGroupBox(" Localización ");
  localizacion->setObjectName("GbLocalizacion");
  auto* rejilla = new QGridLayout(localizacion);
  for (int k = 1; k <= kPosiciones; ++k) {
    auto* c = new QCheckBox;
    c->setObjectName(QStringLiteral("CheckBox%1").arg(k));
    rejilla->addWidget(c, (k - 1) % 12, (k - 1) / 12);
    posiciones_[static_cast<std::size_t>(k - 1)] = c;
    connect(c, &QCheckBox::toggled, this, [this, k](bool marcado) {
      if (pintando_) return;
      editor_->Marcar(k, marcado);
      ActualizarBotonAceptar();
    });
  }
  columnas->addWidget(localizacion);
  paginas->addTab(datos, QString::fromUtf8("Datos Neumático"));
  for (std::size_t i = 0; i < hojas_.size(); ++i) {
    const char* nombre = i == 0 ? "TsManoObra" : "TsMateriales";
    hojas_[i] = new QWidget;
    hojas_[i]->setObjectName(nombre);
    paginas->addTab(hojas_[i], i == 0 ? QStringLiteral("Mano de Obra") : QStringLiteral("Materiales"));
  }

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  aceptar_ = new QPushButton("&Aceptar");
  aceptar_->setObjectName("BtnAceptar");
  aceptar_->setToolTip(QString::fromUtf8("Aceptar los datos y cerrar el diálogo"));
  cancelar_ = new QPushButton("&Cancelar");
  cancelar_->setObjectName("BtnCancelar");
  cancelar_->setToolTip(QString::fromUtf8("Rechazar los datos y cerrar el diálogo"));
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
  abierto_ = editor_->Mostrar();
}

TFormEdRuedas::~TFormEdRuedas() = default;

void TFormEdRuedas::FormShow() {
  ctx_.estado->DialogoAceptado = false;
  setWindowTitle(editor_->Titulo());
  taller_->clear();
  taller_->addItem(QString(), 0);
  calc::TConsulta q(ctx_, calc::TBase::Principal, {"Select * Into Memory DbTalleres from Talleres Order By Taller"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    taller_->addItem(calc::Texto(q.Campo("TALLER")), calc::Entero(q.Campo("CODIGO")));
  }
  for (int k = 1; k <= kPosiciones; ++k) Posicion(k)->setText(editor_->Rotulos()[static_cast<std::size_t>(k - 1)]);
  findChild<QWidget*>("PanelDatos")->setEnabled(editor_->DatosHabilitados());
  if (abierto_ && !lineas_[0]) {
    const auto tras = [this] { ActualizarBotonAceptar(); };
    lineas_[0] = CrearLista(ctx_, *editor_, TTipoLineasRueda::ManoObra, tras, hojas_[0]);
    lineas_[1] = CrearLista(ctx_, *editor_, TTipoLineasRueda::Materiales, tras, hojas_[1]);
    for (std::size_t i = 0; i < lineas_.size(); ++i) lineas_[i]->IncrustarEn(hojas_[i]);
  }
  km_->setEnabled(editor_->KilometrosHabilitados());
  horas_->setEnabled(editor_->HorasHabilitadas());
  Pintar();
  if (editor_->Modo() == 3) cancelar_->setFocus();
}

void TFormEdRuedas::ElegirAnverso(const QString& ruta) {
  if (editor_->ElegirAnverso(ruta)) Pintar();
}

void TFormEdRuedas::ElegirReverso(const QString& ruta) {
  if (editor_->ElegirReverso(ruta)) Pintar();
}

void TFormEdRuedas::Pintar() {
  pintando_ = true;
  const TEditorRuedas::TDatos& d = editor_->Datos;
  fecha_->setText(d.Fecha.isValid() ? d.Fecha.toString("dd/MM/yyyy") : QString());
  km_->setText(common::FormatearNumero(d.Kilometros, 0));
  horas_->setText(common::FormatearNumero(d.Horas, 0));
  factura_->setText(d.Factura);
  taller_->setCurrentIndex(std::max(0, taller_->findData(d.Taller)));
  anverso_->setText(d.Anverso);
  reverso_->setText(d.Reverso);
  if (notas_->toPlainText() != d.Observaciones) notas_->setPlainText(d.Observaciones);
  for (int k = 1; k <= kPosiciones; ++k) Posicion(k)->setChecked(d.Ruedas[static_cast<std::size_t>(k - 1)]);
  pintando_ = false;
  ActualizarBotonAceptar();
}

void TFormEdRuedas::LeerControles() {
  TEditorRuedas::TDatos& d = editor_->Datos;
  d.Fecha = QDate::fromString(fecha_->text(), "dd/MM/yyyy");
  d.Kilometros = static_cast<int>(common::NumeroDeEdit(km_).value_or(0));
  d.Horas = common::NumeroDeEdit(horas_).value_or(0);
  d.Factura = factura_->text().toUpper().left(12);
  d.Observaciones = notas_->toPlainText();
}

void TFormEdRuedas::ActualizarBotonAceptar() { aceptar_->setEnabled(editor_->AceptarHabilitado()); }

void TFormEdRuedas::done(int resultado) {
  // Closed another way (the window's close button): the staged lines are
  // undone as Cancel does, after its question; No keeps the editor open.
  if (abierto_ && resultado != QDialog::Accepted && !resuelto_ && !editor_->Aceptado()) {
    if (!editor_->Cancelar()) return;
  }
  resuelto_ = true;
  tFormBase::done(resultado);
}

void TFormEdRuedas::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape) {
    if (editor_->Escape()) {
      resuelto_ = true;
      reject();
    }
    return;
  }
  tFormBase::keyPressEvent(evento);
}

}  // namespace ruedas
