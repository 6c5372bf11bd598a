#include "app/catalogues/forms/form_conductores.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/catalogues/forms/form_ed_catalogo.h"
#include "platform/grid/db_grid.h"

namespace catalogos::forms {

TFormConductores::TFormConductores(TListaPersonal& lista, QWidget* owner)
    : tFormBase(owner), lista_(lista), fuente_(&lista.Tabla()) {
  setObjectName(QStringLiteral("TFormConductores"));
  setWindowTitle(QStringLiteral("Personal"));
  setMinimumSize(800, 600);
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout();
  auto boton = [&](const QString& texto) {
    auto* b = new QPushButton(texto, this);
    barra->addWidget(b);
    return b;
  };
  QPushButton* anadir = boton(QStringLiteral("Añadir"));
  editar_ = boton(QStringLiteral("Editar"));
  eliminar_ = boton(QStringLiteral("Eliminar"));
  eliminar_filtro_ = boton(QStringLiteral("Eliminar Filtro"));
  QPushButton* cerrar = boton(QStringLiteral("Cerrar"));
  barra->addStretch();
  num_reg_ = new QLabel(this);
  num_reg_->setObjectName(QStringLiteral("PnlNumReg"));
  barra->addWidget(num_reg_);
  raiz->addLayout(barra);
  grid_ = new platform::grid::TDBGrid(this);
  grid_->setObjectName(QStringLiteral("GridPersonal"));
  grid_->setToolTip(QStringLiteral("Contenido de la base de datos (DOBLE CLICK para editar)"));
  grid_->SetDataSource(&fuente_);
  grid_->SetColumns({{QStringLiteral("S_EMPRESA")},
                     {QStringLiteral("SITUACION"), QStringLiteral("Situación")},
                     {QStringLiteral("CONDUCTOR"), QStringLiteral("Nombre")},
                     {QStringLiteral("NIF")},
                     {QStringLiteral("PER_CONDUCIR")},
                     {QStringLiteral("CADUCA_PER_CON"), QStringLiteral("Caducidad")},
                     {QStringLiteral("TELEFONO")},
                     {QStringLiteral("MOVIL"), QStringLiteral("Movil")}});
  raiz->addWidget(grid_);
  connect(anadir, &QPushButton::clicked, this, &TFormConductores::Anadir);
  connect(editar_, &QPushButton::clicked, this, &TFormConductores::Editar);
  connect(eliminar_, &QPushButton::clicked, this, &TFormConductores::Eliminar);
  connect(eliminar_filtro_, &QPushButton::clicked, this, [this] {
    lista_.EliminarFiltro();
    Refrescar();
  });
  connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid_, &platform::grid::TDBGrid::DblClick, this, &TFormConductores::Editar);
  connect(grid_, &platform::grid::TDBGrid::TitleClick, this,
          [this](int, const QString& campo) { lista_.ClickTitulo(campo.toStdString()); });
}

TFormConductores::~TFormConductores() { grid_->SetDataSource(nullptr); }

void TFormConductores::FormShow() {
  lista_.Mostrar();
  Refrescar();
}

void TFormConductores::Refrescar() {
  const TAccionesLista a = lista_.Acciones();
  editar_->setEnabled(a.editar);
  eliminar_->setEnabled(a.eliminar);
  eliminar_filtro_->setEnabled(lista_.EliminarFiltroHabilitado());
  num_reg_->setText(lista_.NumRegistros());
}

void TFormConductores::MostrarEditor(TEditorPersonal& editor) {
  TFormEdCatalogo ventana(editor, this);
  ventana.setObjectName(QStringLiteral("TFormEdConductores"));
  ventana.ShowModal();
}

void TFormConductores::Anadir() {
  lista_.Anadir([this](TEditorPersonal& e) { MostrarEditor(e); });
  Refrescar();
}

void TFormConductores::Editar() {
  if (!editar_->isEnabled()) return;
  lista_.Editar([this](TEditorPersonal& e) { MostrarEditor(e); });
}

void TFormConductores::Eliminar() {
  if (!eliminar_->isEnabled()) return;
  lista_.Eliminar([this](TEditorPersonal& e) { MostrarEditor(e); });
  Refrescar();
}

}  // namespace catalogos::forms
