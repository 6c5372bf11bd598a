#include "app/catalogues/forms/form_catalogo.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QPixmap>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "app/catalogues/forms/form_ed_catalogo.h"
#include "app/catalogues/forms/ventana_lista.h"
#include "app/catalogues/logotipo_empresa.h"
#include "platform/grid/db_grid.h"

namespace catalogos::forms {

TFormCatalogo::TFormCatalogo(TListaCatalogo& lista, QString ini, QWidget* owner)
    : tFormBase(owner), lista_(lista), ini_(std::move(ini)), fuente_(&lista.Tabla()) {
  setObjectName(QStringLiteral("TFormCatalogo"));
  setWindowTitle(lista_.Definicion().titulo_lista);
  const TVentanaLista v = CrearVentanaLista(
      *this,
      {{QStringLiteral("Añadir"), QStringLiteral("AccionAnadir")},
       {QStringLiteral("Editar"), QStringLiteral("AccionEditar")},
       {QStringLiteral("Eliminar"), QStringLiteral("AccionEliminar")},
       {QStringLiteral("Imprimir"), QStringLiteral("AccionImprimir")},
       {QStringLiteral("Cerrar"), QStringLiteral("AccionCerrar")}},
      QStringLiteral("PnlNumReg"), QStringLiteral("Grid"), fuente_,
      {{QString::fromStdString(lista_.Definicion().campo_nombre)}});
  anadir_ = v.botones[0];
  editar_ = v.botones[1];
  eliminar_ = v.botones[2];
  imprimir_ = v.botones[3];
  QPushButton* cerrar = v.botones[4];
  num_reg_ = v.contador;
  grid_ = v.grid;
  if (lista_.Definicion().catalogo == TCatalogo::Empresas) {
    logotipo_ = new QLabel(this);
    logotipo_->setObjectName(QStringLiteral("Logotipo"));
    logotipo_->setToolTip(QStringLiteral("Doble Click para capturar imagen"));
    logotipo_->setFixedHeight(122);
    logotipo_->setScaledContents(true);
    layout()->addWidget(logotipo_);
    logotipo_->installEventFilter(this);
  }
  connect(anadir_, &QPushButton::clicked, this, &TFormCatalogo::Anadir);
  connect(editar_, &QPushButton::clicked, this, &TFormCatalogo::Editar);
  connect(eliminar_, &QPushButton::clicked, this, &TFormCatalogo::Eliminar);
  connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid_, &platform::grid::TDBGrid::DblClick, this, [this] {
    if (editar_->isEnabled()) Editar();
  });
  connect(grid_, &platform::grid::TDBGrid::TitleClick, this, [this](int, const QString& campo) {
    if (Orden() != nullptr) ClickTitulo(ini_, *Orden(), lista_.Tabla(), campo.toStdString());
  });
}

bool TFormCatalogo::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == logotipo_ && evento->type() == QEvent::MouseButtonDblClick) {
    CapturarLogotipo(QFileDialog::getOpenFileName(this, QStringLiteral("Logotipo"), QString(),
                                                  QStringLiteral("Imágenes (*.jpg *.jpeg *.png *.bmp)")));
    return true;
  }
  return tFormBase::eventFilter(objeto, evento);
}

void TFormCatalogo::CapturarLogotipo(const QString& fichero) {
  if (logotipo_ == nullptr || fichero.isEmpty()) return;
  GuardarLogotipo(lista_.Tabla(), fichero);
  logotipo_->setPixmap(QPixmap::fromImage(LogotipoActual(lista_.Tabla())));
}

const TOrdenTitulos* TFormCatalogo::Orden() const {
  if (ini_.isEmpty()) return nullptr;
  switch (lista_.Definicion().catalogo) {
    case TCatalogo::Empresas:
      return &OrdenEmpresas();
    case TCatalogo::EquiposEpi:
      return &OrdenEquiposEpi();
    default:
      return nullptr;
  }
}

void TFormCatalogo::resizeEvent(QResizeEvent* evento) {
  tFormBase::resizeEvent(evento);
  if (mostrado_ && !ini_.isEmpty() && lista_.Definicion().catalogo == TCatalogo::Empresas) {
    GuardarTamanoEmpresas(ini_, {height(), width()});
  }
}

TFormCatalogo::~TFormCatalogo() { grid_->SetDataSource(nullptr); }

void TFormCatalogo::FormShow() {
  if (!mostrado_ && Orden() != nullptr) {
    AplicarOrdenGuardado(ini_, *Orden(), lista_.Tabla(), lista_.Tabla().IndexName());
    if (lista_.Definicion().catalogo == TCatalogo::Empresas) {
      const TTamanoVentana t = LeerTamanoEmpresas(ini_);
      setMinimumSize(kAnchoMinimoEmpresas, kAltoMinimoEmpresas);
      resize(t.ancho, t.alto);
    }
  }
  mostrado_ = true;
  if (logotipo_ != nullptr) logotipo_->setPixmap(QPixmap::fromImage(LogotipoActual(lista_.Tabla())));
  const TAccionesLista a = lista_.Acciones();
  anadir_->setEnabled(a.anadir);
  editar_->setEnabled(a.editar);
  eliminar_->setEnabled(a.eliminar);
  imprimir_->setEnabled(a.imprimir);
  num_reg_->setText(lista_.NumRegistros());
}

void TFormCatalogo::MostrarEditor(TEditorCatalogo& editor) {
  TFormEdCatalogo ventana(editor, this);
  ventana.ShowModal();
}

void TFormCatalogo::Anadir() {
  lista_.Anadir([this](TEditorCatalogo& e) { MostrarEditor(e); });
  num_reg_->setText(lista_.NumRegistros());
}

void TFormCatalogo::Editar() {
  if (!editar_->isEnabled()) return;
  lista_.Editar([this](TEditorCatalogo& e) { MostrarEditor(e); });
}

void TFormCatalogo::Eliminar() {
  if (!eliminar_->isEnabled()) return;
  lista_.Eliminar([this](TEditorCatalogo& e) { MostrarEditor(e); });
  num_reg_->setText(lista_.NumRegistros());
}

void TFormCatalogo::keyPressEvent(QKeyEvent* evento) {
  switch (evento->key()) {
    case Qt::Key_Insert:
      Anadir();
      return;
    case Qt::Key_Delete:
      Eliminar();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Editar();
      return;
    default:
      tFormBase::keyPressEvent(evento);
  }
}

}  // namespace catalogos::forms
