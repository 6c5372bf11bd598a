#include "app/catalogues/forms/form_catalogo.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "app/catalogues/forms/form_ed_catalogo.h"
#include "platform/grid/db_grid.h"

namespace catalogos::forms {

TFormCatalogo::TFormCatalogo(TListaCatalogo& lista, QString ini, QWidget* owner)
    : tFormBase(owner), lista_(lista), ini_(std::move(ini)), fuente_(&lista.Tabla()) {
  setObjectName(QStringLiteral("TFormCatalogo"));
  setWindowTitle(lista_.Definicion().titulo_lista);
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout();
  auto boton = [&](const QString& texto, const char* nombre) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nombre));
    barra->addWidget(b);
    return b;
  };
  anadir_ = boton(QStringLiteral("Añadir"), "AccionAnadir");
  editar_ = boton(QStringLiteral("Editar"), "AccionEditar");
  eliminar_ = boton(QStringLiteral("Eliminar"), "AccionEliminar");
  imprimir_ = boton(QStringLiteral("Imprimir"), "AccionImprimir");
  QPushButton* cerrar = boton(QStringLiteral("Cerrar"), "AccionCerrar");
  barra->addStretch();
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName(QStringLiteral("PnlNumReg"));
  barra->addWidget(num_reg_);
  raiz->addLayout(barra);
  grid_ = new platform::grid::TDBGrid(this);
  grid_->setObjectName(QStringLiteral("Grid"));
  grid_->setToolTip(QStringLiteral("Contenido de la base de datos (DOBLE CLICK para editar)"));
  grid_->SetDataSource(&fuente_);
  grid_->SetColumns({{QString::fromStdString(lista_.Definicion().campo_nombre)}});
  raiz->addWidget(grid_);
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
