/*
 * Shows two linked lists side by side, brands on the left and models on the right, and passes the
 * user's actions to TPantallaModelos. Buttons, double clicks and keys end in the same six methods,
 * which hand the screen object a callback that opens the editor for the matching catalogue.
 * MuestraNumRegistros copies counts and permissions back into the labels and buttons, and the
 * screen object also calls it through AlCambiarMarca. The form only refers to the screen object,
 * so that object must outlive it.
 */
#include "app/vehicles/forms/form_modelos.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/vehicles/forms/form_catalogo_vehi.h"
#include "app/vehicles/forms/form_catalogo_vehi_lista.h"
#include "platform/flow_layout.h"
#include "platform/grid/db_grid.h"

namespace vehicles::forms {

namespace {

// Lets CrearLado hand back the widgets of one side in one value. The pointers do not own anything:
// the widgets are children of the window.
struct TLado {
  QPushButton* anadir;
  QPushButton* editar;
  QPushButton* eliminar;
  QLabel* contador;
  platform::grid::TDBGrid* grid;
};

// The button names are built from the suffix: "Marca" gives AccionAnadeMarca, AccionEditaMarca and
// AccionEliminaMarca.
TLado CrearLado(QWidget& ventana, QHBoxLayout& raiz, const QString& sufijo, const QString& grid,
                const QString& contador, engine::TDataSource& fuente, const QString& campo, const QString& titulo) {
  auto* columna = new QVBoxLayout();
  auto* barra = new platform::TFlowLayout;
  TLado l{};
  l.anadir = new QPushButton(QStringLiteral("Añadir"), &ventana);
  l.anadir->setObjectName(QStringLiteral("AccionAnade") + sufijo);
  l.editar = new QPushButton(QStringLiteral("Editar"), &ventana);
  l.editar->setObjectName(QStringLiteral("AccionEdita") + sufijo);
  l.eliminar = new QPushButton(QStringLiteral("Eliminar"), &ventana);
  l.eliminar->setObjectName(QStringLiteral("AccionElimina") + sufijo);
  for (QPushButton* b : {l.anadir, l.editar, l.eliminar}) {
    // An auto-default button in a dialog would be pressed by Enter, the key that edits the row of
    // the focused grid.
    b->setAutoDefault(false);
    barra->addWidget(b);
  }
  barra->addStretch();
  l.contador = new QLabel(&ventana);
  l.contador->setObjectName(contador);
  barra->addWidget(l.contador);
  columna->addLayout(barra);
  l.grid = new platform::grid::TDBGrid(&ventana);
  l.grid->setObjectName(grid);
  l.grid->setToolTip(QStringLiteral("Contenido de la base de datos (DOBLE CLICK para editar)"));
  l.grid->SetDataSource(&fuente);
  l.grid->SetColumns({{campo, titulo}});
  l.grid->setMouseTracking(true);
  // The window sees the grid's events before the grid does, which is how eventFilter notices the
  // mouse coming in.
  l.grid->installEventFilter(&ventana);
  columna->addWidget(l.grid);
  raiz.addLayout(columna);
  return l;
}

}  // namespace

TFormModelos::TFormModelos(TPantallaModelos& pantalla, QWidget* owner)
    : tFormBase(owner),
      pantalla_(pantalla),
      fuente_marcas_(&pantalla.ListaMarcas().Tabla()),
      fuente_modelos_(&pantalla.ListaModelos().Tabla()) {
  // The same form serves both pairs of catalogues; the catalogue of the models list alone decides
  // the object name.
  const bool equipos = pantalla.ListaModelos().Catalogo() == TCatalogoVehi::ModelosEqui;
  setObjectName(equipos ? QStringLiteral("TFormModelosEqui") : QStringLiteral("TFormModelos"));
  setWindowTitle(pantalla.ListaModelos().Definicion().titulo_lista);
  setFixedSize(565, 498);
  auto* raiz = new QHBoxLayout(this);
  const TLado marcas = CrearLado(*this, *raiz, QStringLiteral("Marca"), QStringLiteral("GridMarcas"),
                                 QStringLiteral("PnlNumRegMarca"), fuente_marcas_, QStringLiteral("MARCA"),
                                 QStringLiteral("Marca"));
  const TLado modelos = CrearLado(*this, *raiz, QStringLiteral("Modelo"), QStringLiteral("GridModelos"),
                                  QStringLiteral("PnlNumRegMod"), fuente_modelos_, QStringLiteral("MODELO"),
                                  QStringLiteral("Modelo"));
  anadir_marca_ = marcas.anadir;
  editar_marca_ = marcas.editar;
  eliminar_marca_ = marcas.eliminar;
  num_marcas_ = marcas.contador;
  grid_marcas_ = marcas.grid;
  anadir_modelo_ = modelos.anadir;
  editar_modelo_ = modelos.editar;
  eliminar_modelo_ = modelos.eliminar;
  num_modelos_ = modelos.contador;
  grid_modelos_ = modelos.grid;
  connect(anadir_marca_, &QPushButton::clicked, this, &TFormModelos::AnadirMarca);
  connect(editar_marca_, &QPushButton::clicked, this, &TFormModelos::EditarMarca);
  connect(eliminar_marca_, &QPushButton::clicked, this, &TFormModelos::EliminarMarca);
  connect(anadir_modelo_, &QPushButton::clicked, this, &TFormModelos::AnadirModelo);
  connect(editar_modelo_, &QPushButton::clicked, this, &TFormModelos::EditarModelo);
  connect(eliminar_modelo_, &QPushButton::clicked, this, &TFormModelos::EliminarModelo);
  connect(grid_marcas_, &platform::grid::TDBGrid::DblClick, this, &TFormModelos::EditarMarca);
  connect(grid_modelos_, &platform::grid::TDBGrid::DblClick, this, &TFormModelos::EditarModelo);
  // The callback captures this, so the destructor has to take it back.
  pantalla_.AlCambiarMarca = [this] { MuestraNumRegistros(); };
}

// The screen object must not keep a callback into a destroyed form. The grids are child widgets
// that the base class deletes after the data source members are gone, so they are detached from
// those sources first.
TFormModelos::~TFormModelos() {
  pantalla_.AlCambiarMarca = nullptr;
  grid_marcas_->SetDataSource(nullptr);
  grid_modelos_->SetDataSource(nullptr);
}

// Both sides are refreshed together because a change of brand also changes the models' count and
// what may be done with them.
void TFormModelos::MuestraNumRegistros() {
  num_marcas_->setText(pantalla_.NumMarcas());
  num_modelos_->setText(pantalla_.NumModelos());
  const catalogos::TAccionesLista m = pantalla_.AccionesMarcas();
  anadir_marca_->setEnabled(m.anadir);
  editar_marca_->setEnabled(m.editar);
  eliminar_marca_->setEnabled(m.eliminar);
  const catalogos::TAccionesLista d = pantalla_.AccionesModelos();
  anadir_modelo_->setEnabled(d.anadir);
  editar_modelo_->setEnabled(d.editar);
  eliminar_modelo_->setEnabled(d.eliminar);
}

void TFormModelos::FormShow() {
  MuestraNumRegistros();
  grid_modelos_->setFocus();
}

void TFormModelos::AnadirMarca() {
  pantalla_.AnadirMarca([this](catalogos::TEditorCatalogo& e) {
    MostrarEditorCatalogoVehi(e, pantalla_.ListaMarcas().Catalogo(), this);
  });
  MuestraNumRegistros();
}

// A double click or a key gets here without passing through the button, so the button's state is
// checked again as the permission. Unlike adding and deleting, editing does not refresh the
// counts.
void TFormModelos::EditarMarca() {
  if (!editar_marca_->isEnabled()) return;
  pantalla_.EditarMarca([this](catalogos::TEditorCatalogo& e) {
    MostrarEditorCatalogoVehi(e, pantalla_.ListaMarcas().Catalogo(), this);
  });
}

void TFormModelos::EliminarMarca() {
  if (!eliminar_marca_->isEnabled()) return;
  pantalla_.EliminarMarca([this](catalogos::TEditorCatalogo& e) {
    MostrarEditorCatalogoVehi(e, pantalla_.ListaMarcas().Catalogo(), this);
  });
  MuestraNumRegistros();
  // The next key then acts on the models instead of deleting or editing another brand.
  grid_modelos_->setFocus();
}

void TFormModelos::AnadirModelo() {
  if (!anadir_modelo_->isEnabled()) return;
  pantalla_.AnadirModelo([this](catalogos::TEditorCatalogo& e) {
    MostrarEditorCatalogoVehi(e, pantalla_.ListaModelos().Catalogo(), this);
  });
  MuestraNumRegistros();
}

void TFormModelos::EditarModelo() {
  if (!editar_modelo_->isEnabled()) return;
  pantalla_.EditarModelo([this](catalogos::TEditorCatalogo& e) {
    MostrarEditorCatalogoVehi(e, pantalla_.ListaModelos().Catalogo(), this);
  });
}

void TFormModelos::EliminarModelo() {
  if (!eliminar_modelo_->isEnabled()) return;
  pantalla_.EliminarModelo([this](catalogos::TEditorCatalogo& e) {
    MostrarEditorCatalogoVehi(e, pantalla_.ListaModelos().Catalogo(), this);
  });
  MuestraNumRegistros();
}

// Reacts to the mouse entering a grid but does not consume the event: the base class result is
// returned, so the grid still handles it.
bool TFormModelos::eventFilter(QObject* objeto, QEvent* evento) {
  if ((objeto == grid_marcas_ || objeto == grid_modelos_) && evento->type() == QEvent::Enter) {
    static_cast<QWidget*>(objeto)->setFocus();
  }
  return tFormBase::eventFilter(objeto, evento);
}

void TFormModelos::keyPressEvent(QKeyEvent* evento) {
  // With the focus anywhere but on the brands grid, for example on a button, the keys act on the
  // models.
  const bool marcas = grid_marcas_->hasFocus();
  const bool tecla = TeclaDeLista(
      *evento, [&] { marcas ? AnadirMarca() : AnadirModelo(); },
      [&] { marcas ? EliminarMarca() : EliminarModelo(); }, [&] { marcas ? EditarMarca() : EditarModelo(); });
  // Keys that TeclaDeLista did not take keep the meaning the base form gives them.
  if (!tecla) tFormBase::keyPressEvent(evento);
}

}  // namespace vehicles::forms
