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
#include "app/kit/forms/ventana_editor_documento.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kit {
class TFormLineas;
}

namespace incidencias {

class TFormEdAccidentes : public kit::TVentanaEditor<TEditorAccidentes> {
  Q_OBJECT

 public:
  TFormEdAccidentes(const calc::CalcContext& ctx, int modo, int vehiculo, int accidente = 0,
                    QWidget* owner = nullptr);
  ~TFormEdAccidentes() override;

  QTabWidget* Paginas() const { return paginas_; }
  QLabel* Imagen(int ranura) const { return imagenes_[static_cast<std::size_t>(ranura)]; }
  kit::TFormLineas* Lineas(std::size_t pagina) const { return lineas_[pagina]; }

  // A file picked for a picture slot (empty: the chooser was cancelled).
  void ElegirImagen(int ranura, const QString& fichero);
  // The scanned document picked (empty: cancelled).
  void ElegirDocumento(const QString& fichero);

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Pintar();

  QTabWidget* paginas_ = nullptr;
  QComboBox* conductor_ = nullptr;
  QComboBox* taller_ = nullptr;
  QLineEdit* km_ = nullptr;
  QLineEdit* horas_ = nullptr;
  std::array<QLabel*, kImagenesAccidente> imagenes_{};
  std::vector<QWidget*> hojas_;
  std::array<kit::TFormLineas*, 3> lineas_{};
};

}  // namespace incidencias
