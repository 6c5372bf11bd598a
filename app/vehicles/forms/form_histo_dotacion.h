// TFormHistoDotacion, "Histórico de Dotación": the archived vehicles on the
// left, the replaced tool lines of the selected one on the right with
// their notes and total, the filter, the printed list and the deletions.
// The page code is 68 while it is open.
#pragma once

#include <string>
#include <vector>

#include "app/vehicles/histo_dotacion.h"
#include "common/form_base.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace app::lists {
class TColumnasLinea;
}  // namespace app::lists

namespace vehicles {

using app::lists::TColumnasLinea;

class TFormHistoDotacion : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormHistoDotacion(const calc::CalcContext& ctx, QWidget* owner = nullptr);
  ~TFormHistoDotacion() override;

  QTableWidget* GridVehiculos() const { return vehiculos_; }
  QTableWidget* GridLineas() const { return lineas_; }
  QLabel* Total() const { return total_; }
  const TCriteriosHistoDotacion& Criterios() const { return c_; }
  // The saved layouts "GridHistoMatri" and "GridHistoDotacion" with their
  // column choosers.
  TColumnasLinea& ColumnasVehiculos() const { return *columnas_vehiculos_; }
  TColumnasLinea& ColumnasLineas() const { return *columnas_lineas_; }
  // The vehicles' pop-up entry "Repetir Busqueda" (enabled by a search).
  QAction* RepetirBusqueda() const { return repetir_; }

  void Filtrar();
  void EliminarFiltro();
  void Imprimir(bool todos);
  void EliminarRegistro();
  void EliminarTodos();
  void EliminarMatricula();
  void VisualizarDatos();
  // "Buscar Matricula" (modo 0) and "Repetir Busqueda" (1): the shared text
  // search over the archived vehicles listed; the one found is selected.
  void BuscarMatricula(int modo);

 protected:
  void FormShow() override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void LlenarVehiculos();
  void LlenarLineas();
  int Seleccionado() const;

  calc::CalcContext ctx_;
  TCriteriosHistoDotacion c_;
  std::string indice_, indice_matri_;
  std::vector<TVehiculoHistorico> archivados_;
  std::vector<TFilaHistoDotacion> filas_;
  std::uint8_t pantalla_anterior_ = 0;
  bool abierta_ = false;
  QTableWidget* vehiculos_ = nullptr;
  QTableWidget* lineas_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QLabel* num_matri_ = nullptr;
  QPushButton* quitar_filtro_ = nullptr;
  QSplitter* partido_ = nullptr;  // vehicles | lines
  QSplitter* derecha_ = nullptr;  // lines / notes
  QWidget* pie_ = nullptr;        // the notes panel
  bool mostrada_ = false;
  QAction* repetir_ = nullptr;
  TColumnasLinea* columnas_vehiculos_ = nullptr;
  TColumnasLinea* columnas_lineas_ = nullptr;
};

// TFormVerDatosHistoDotacion, "Histórico de Dotación": one line's fields,
// read-only, with a navigator over the lines shown.
class TFormVerDatosHistoDotacion : public common::tFormBase {
  Q_OBJECT

 public:
  TFormVerDatosHistoDotacion(const calc::CalcContext& ctx, std::vector<int> lineas, int actual,
                             QWidget* owner = nullptr);
  QLineEdit* Campo(const QString& titulo) const;
  void Ir(int desplazamiento);

 private:
  void Mostrar();

  calc::CalcContext ctx_;
  std::vector<int> lineas_;
  int actual_;
  std::vector<QLineEdit*> campos_;
};

// TFormFiltraHistoDotacion, "Opciones de Filtro": company, tool, dates,
// each with its "Eliminar Filtro" button, enabled exactly while it is set
// (Delete in a combo blanks it too); Accept saves them in Config.ini
// (HistoDotacion).
class TFormFiltraHistoDotacion : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltraHistoDotacion(const calc::CalcContext& ctx, const TCriteriosHistoDotacion& c, QWidget* owner = nullptr);
  const TCriteriosHistoDotacion& Criterios() const { return c_; }
  // "Empresa", "Herramienta", "Desde", "Hasta".
  QPushButton* BtnEliminar(const QString& criterio) const;
  void Aceptar();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Refrescar();

  calc::CalcContext ctx_;
  TCriteriosHistoDotacion c_;
  QComboBox* empresa_ = nullptr;
  QComboBox* herramienta_ = nullptr;
  QLineEdit* desde_ = nullptr;
  QLineEdit* hasta_ = nullptr;
};

}  // namespace vehicles
