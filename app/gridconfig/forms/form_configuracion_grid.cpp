/*
 * Shows the column chooser over a model that is already open and ties its result to the grid. The
 * constructor builds the widgets from the model's groups and boxes, clicks go back to the model by
 * index, and acceptance travels through the shared DialogoAceptado flag. OcultarVisualizarColumnas
 * puts the steps in order: prepare the rows, open the model, run the dialog, then lay out the
 * grid.
 */
#include "app/gridconfig/forms/form_configuracion_grid.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/gridconfig/modelo_config_grid.h"
#include "app/lists/config_grid.h"
#include "app/lists/forms/controles_ventana.h"
#include "app/lists/rejilla.h"
#include "app/shell/estado_programa.h"

namespace app::gridconfig {

TFormConfiguracionGrid::TFormConfiguracionGrid(TModeloConfigGrid& modelo, shell::TEstadoPrograma& estado,
                                               QWidget* owner)
    : tFormBase(owner), modelo_(modelo), estado_(estado) {
  estado_.DialogoAceptado = false;
  setObjectName(QStringLiteral("FormConfiguracionGrid"));
  setWindowTitle(QStringLiteral("Configuración de Grid's"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  QFont fuente(QStringLiteral("Arial"));
  setFont(fuente);

  auto* principal = new QVBoxLayout(this);
  auto* datos = new QFrame(this);
  datos->setObjectName(QStringLiteral("PnlDatos"));
  auto* grupos = new QHBoxLayout(datos);
  // Holds one layout per group in the model's order, because each box finds its column below by
  // its Grupo index.
  std::vector<QVBoxLayout*> columnas;
  for (const TModeloConfigGrid::TGrupo& g : modelo_.Grupos()) {
    auto* caja = new QGroupBox(g.Titulo, datos);
    caja->setObjectName(g.Nombre);
    QFont negrita = caja->font();
    negrita.setBold(true);
    caja->setFont(negrita);
    // Qt disables the children of a disabled widget, so the boxes of this group need no call of
    // their own.
    caja->setEnabled(g.Habilitado);
    columnas.push_back(new QVBoxLayout(caja));
    grupos->addWidget(caja);
  }
  const auto& casillas = modelo_.Casillas();
  for (std::size_t i = 0; i < casillas.size(); ++i) {
    const TModeloConfigGrid::TCasillaModelo& c = casillas[i];
    auto* caja = new QCheckBox(c.Titulo);
    caja->setObjectName(c.Clave);
    caja->setChecked(c.Marcada);
    caja->setVisible(c.Visible);
    // The bold font of the group box would pass down to its children; setting the dialog's font
    // keeps the box captions plain.
    caja->setFont(font());
    if (!c.Visible) caja->hide();
    columnas[static_cast<std::size_t>(c.Grupo)]->addWidget(caja);
    const int indice = static_cast<int>(i);
    // The clicked signal is not emitted by setChecked, so filling in the boxes writes nothing. The
    // index matches both the model's list and casillas_, which must stay in the same order.
    connect(caja, &QCheckBox::clicked, this, [this, indice](bool marcada) { modelo_.Pulsar(indice, marcada); });
    casillas_.push_back(caja);
  }
  for (QVBoxLayout* columna : columnas) columna->addStretch();
  principal->addWidget(datos);

  auto* botones = new QFrame(this);
  botones->setObjectName(QStringLiteral("PnlBotones"));
  botones->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* fila = new QHBoxLayout(botones);
  const auto pie = app::lists::CrearBotonesDialogo(*this, *fila, false, true);
  principal->addWidget(botones);
  connect(pie.aceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
}

// A hidden box or one in a disabled group also gives null, since BuscarCasilla finds only boxes
// that take clicks.
QCheckBox* TFormConfiguracionGrid::Casilla(const QString& clave) const {
  const int indice = modelo_.BuscarCasilla(clave);
  return indice < 0 ? nullptr : casillas_[static_cast<std::size_t>(indice)];
}

void TFormConfiguracionGrid::Aceptar() {
  estado_.DialogoAceptado = true;
  accept();
}

bool OcultarVisualizarColumnas(lists::IRejilla& rejilla, TPeticionGrid peticion, const lists::TConfigGrid& config,
                               const lists::TConexion& local, shell::TEstadoPrograma& estado, QWidget* owner) {
  if (peticion.Rejilla.isEmpty()) peticion.Rejilla = rejilla.Nombre();
  // Must come before Abrir, which reads the saved rows, and before any click, which only updates a
  // row that exists.
  config.PrepararConfiguracion(rejilla);
  TModeloConfigGrid modelo(local);
  // Cleared here as well as in the dialog, because Abrir can fail before a dialog is made and an
  // earlier acceptance would stay set.
  estado.DialogoAceptado = false;
  if (!modelo.Abrir(peticion)) return false;
  {
    TFormConfiguracionGrid dialogo(modelo, estado, owner);
    dialogo.ShowModal();
  }
  if (!estado.DialogoAceptado) return false;
  config.AplicarConfigGrid(rejilla);
  return true;
}

}  // namespace app::gridconfig
