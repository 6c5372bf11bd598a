// TFormEdAccidentes ("Añadir Accidente", "Editar Accidente", "Eliminar
// Accidente"): the accident editor's window, bound to TEditorAccidentes:
// the own vehicle's data with the four pictures and the scanned document,
// the opposing vehicle's data and the three line lists ("Mano de Obra",
// "Materiales", "Taller externo").
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/incidents/editor_accidentes.h"
#include "common/form_base.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kit {
class TFormLineas;
}

namespace incidencias {

class TFormEdAccidentes : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdAccidentes(const calc::CalcContext& ctx, int modo, int vehiculo, int accidente = 0,
                    QWidget* owner = nullptr);
  ~TFormEdAccidentes() override;

  TEditorAccidentes& Editor() { return *editor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }
  QTabWidget* Paginas() const { return paginas_; }
  QLabel* Imagen(int ranura) const { return imagenes_[static_cast<std::size_t>(ranura)]; }
  kit::TFormLineas* Lineas(std::size_t pagina) const { return lineas_[pagina]; }

  // A file picked for a picture slot (empty: the chooser was cancelled).
  void ElegirImagen(int ranura, const QString& fichero);
  // The scanned document picked (empty: cancelled).
  void ElegirDocumento(const QString& fichero);

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;
  void done(int resultado) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Pintar();
  void LeerControles();
  void ActualizarBotonAceptar();
  QLineEdit* Edit(const char* nombre);

  calc::CalcContext ctx_;
  std::unique_ptr<TEditorAccidentes> editor_;
  bool pintando_ = false;
  bool resuelto_ = false;  // Cancel or Escape already undid (or kept) the staged lines
  QTabWidget* paginas_ = nullptr;
  QComboBox* conductor_ = nullptr;
  QComboBox* taller_ = nullptr;
  std::vector<std::pair<QLineEdit*, QString TEditorAccidentes::TDatos::*>> textos_;
  std::vector<std::pair<QPlainTextEdit*, QString TEditorAccidentes::TDatos::*>> memos_;
  std::vector<std::pair<QLineEdit*, QDate TEditorAccidentes::TDatos::*>> fechas_;
  QLineEdit* km_ = nullptr;
  QLineEdit* horas_ = nullptr;
  std::array<QLabel*, kImagenesAccidente> imagenes_{};
  QPushButton* aceptar_ = nullptr;
  QPushButton* cancelar_ = nullptr;
  std::vector<QWidget*> hojas_;
  std::array<kit::TFormLineas*, 3> lineas_{};
};

}  // namespace incidencias
