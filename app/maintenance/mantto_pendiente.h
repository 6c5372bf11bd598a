// Pending maintenance ("Tareas de mantenimiento pendientes", page code 59):
// the vehicles with maintenance due (QMantto) under the vehicle list's
// filter and, for the one selected, its pending tasks (QManttoPdte) with
// their status texts; the deletions of notice rows by hand. Only the
// notice tables are touched: intervals and next-due rows stay, so the
// next notice rebuild brings due entries back.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace mantto {

inline constexpr std::uint8_t kPaginaManttoPdte = 59;

// The main window's pending-maintenance notice: when another page than the
// maintenance page (15) is on screen, `traerPagina` brings that page up
// first; then the window runs (`abrir`) with page code 59, and afterwards,
// also when it fails, the page code current before it comes back.
void AvisoManttoPendiente(app::shell::TEstadoPrograma& estado, const std::function<void()>& traerPagina,
                          const std::function<void()>& abrir);

struct TVehiculoPendiente {
  int Codigo = 0;     // QMantto.CODIGO
  int Vehiculo = 0;   // COD_MATRI
  QString CodUnidad, Matricula, TipoVehi, Marca, Modelo, Empresa, NumPedido;
};
struct TTareaPendiente {
  int Codigo = 0;
  int Tarea = 0;
  QString STarea, Estado;
};

// The order of a vehicle-grid column; empty: none.
QString OrdenColumnaPendiente(const QString& columna);

class TManttoPendiente {
 public:
  TManttoPendiente(const calc::CalcContext& ctx, QString rutaIni);

  void Mostrar();
  const std::vector<TVehiculoPendiente>& Vehiculos() const { return vehiculos_; }
  // The selected vehicle row (QMantto.CODIGO; 0: none) and its tasks.
  void Seleccionar(int codigo);
  int Seleccionado() const { return seleccionado_; }
  const std::vector<TTareaPendiente>& Tareas() const { return tareas_; }
  const QString& Orden() const { return orden_; }
  void ClicTitulo(const QString& columna);

  // "Actualizar Mantenimiento": may the editor open (create right)? The
  // window then opens it in add mode from the pending list under page
  // code 15 and calls Refrescar afterwards.
  bool PuedeActualizar() const;
  void Refrescar() { Mostrar(); }

  // "Parte del taller": the selected vehicle's row copied into the local
  // ListaMantto (emptied first) for the work order; false when none is
  // selected.
  bool PrepararParteTaller();

  // The window's size and left panel width kept in ManttoPdteVehi (Ancho,
  // Alto, AnchoPanel), within the window's limits: at least 823 x 517, the
  // panel 320 to 500.
  struct TDisposicion {
    int Ancho = 0, Alto = 0, AnchoPanel = 0;
  };
  TDisposicion Disposicion() const;
  void GuardarTamano(int ancho, int alto) const;
  void GuardarAnchoPanel(int ancho) const;

  bool EliminarRegistroSeleccionado();
  bool EliminarTodosRegistros();
  bool EliminarTareaSeleccionada(int codigo);
  bool EliminarTodasTareas();

 private:
  bool ConDerecho(bool derecho) const;
  bool Vacia(bool vacia, const QString& titulo, const QString& texto) const;
  bool Preguntar(const QString& pregunta) const;
  void BorrarVehiculoSeleccionado(bool tareas);

  calc::CalcContext ctx_;
  QString ini_;
  QString orden_;
  std::vector<TVehiculoPendiente> vehiculos_;
  std::vector<TTareaPendiente> tareas_;
  int seleccionado_ = 0;
};

}  // namespace mantto
