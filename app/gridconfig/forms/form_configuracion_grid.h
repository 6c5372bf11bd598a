// TFormConfiguracionGrid, "Configuración de Grid's": the column chooser.
// It shows the boxes of the page its model chose (one group box per group,
// the disabled group greyed, hidden boxes not shown) and passes every click
// to the model, which writes it at once. Aceptar sets the shared accept
// flag (DialogoAceptado, cleared when the dialog is made) and closes;
// Cancelar closes without it.
#pragma once

#include <QString>
#include <vector>

#include "app/lists/conexion.h"
#include "common/form_base.h"

class QCheckBox;

namespace app::shell {
struct TEstadoPrograma;
}

namespace app::lists {
class IRejilla;
class TConfigGrid;
}  // namespace app::lists

namespace app::gridconfig {

class TModeloConfigGrid;
struct TPeticionGrid;

class TFormConfiguracionGrid : public common::tFormBase {
  Q_OBJECT

 public:
  TFormConfiguracionGrid(TModeloConfigGrid& modelo, shell::TEstadoPrograma& estado, QWidget* owner = nullptr);

  // The box shown for a column key (null when the page has none).
  QCheckBox* Casilla(const QString& clave) const;
  const std::vector<QCheckBox*>& Casillas() const { return casillas_; }

 private:
  void Aceptar();

  TModeloConfigGrid& modelo_;
  shell::TEstadoPrograma& estado_;
  std::vector<QCheckBox*> casillas_;  // one per box of the model, in its order
};

// The list screens' action "Ocultar / Visualizar Columnas": every column of
// the grid gets its row, the chooser is shown for the request (its grid
// name defaults to the grid's), and when it was accepted the grid is laid
// out again from its rows. True when it was accepted.
bool OcultarVisualizarColumnas(lists::IRejilla& rejilla, TPeticionGrid peticion, const lists::TConfigGrid& config,
                               const lists::TConexion& local, shell::TEstadoPrograma& estado,
                               QWidget* owner = nullptr);

}  // namespace app::gridconfig
