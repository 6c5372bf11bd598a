// What the vehicle's and the machine's maintenance record windows
// (TFormEdMantenimiento, equipos::TFormEdManttoEqui) build alike over
// their editor: the header's edits (order number, date, hours, workshop,
// invoice, scanned document) shown from and read into the editor's
// working values, the workshop combo handing its choice to the editor,
// the "Tareas" page's task lists with the other-task catalogue's button,
// and the notes memo. Each window places its own fields and adds what its
// owner kind has (the vehicle's kilometres, the machine's catalogue
// buttons and pop-ups).
#pragma once

#include <QBoxLayout>
#include <QComboBox>
#include <QToolButton>
#include <vector>

#include "app/kit/forms/combo_eleccion.h"
#include "app/kit/forms/ventana_editor_documento.h"
#include "app/maintenance/forms/listas_tareas_mantto.h"

class QLineEdit;
class QPlainTextEdit;

namespace mantto {

template <class TEditor>
class TVentanaEdMantto : public kit::TVentanaEditor<TEditor> {
 public:
  QComboBox* CbTaller() const { return taller_; }
  QComboBox* CbTareas() const { return tareas_.CbTareas; }
  QListWidget* GridTareas() const { return tareas_.Tareas; }
  // The other-task catalogue as a picker (adding only): the task chosen
  // becomes an other task of the record.
  virtual void ElegirOtraTarea() = 0;

 protected:
  // `decimales`: the hours' decimals; `largo_factura`: the invoice's
  // length.
  template <class... TArgumentos>
  TVentanaEdMantto(const calc::CalcContext& ctx, QWidget* owner, int decimales, int largo_factura,
                   TArgumentos&&... argumentos)
      : kit::TVentanaEditor<TEditor>(ctx, owner, std::forward<TArgumentos>(argumentos)...),
        decimales_(decimales),
        largo_factura_(largo_factura) {}

  // The workshop combo (CbTaller): a workshop chosen goes to the editor,
  // the blank item clears it.
  QComboBox* CrearTaller() {
    taller_ = new QComboBox;
    taller_->setObjectName("CbTaller");
    kit::ConectarEleccion(
        taller_, this, [this](int codigo) { this->editor_->ElegirTaller(codigo); },
        [this] { this->editor_->QuitarTaller(); }, [this] { this->ActualizarBotonAceptar(); });
    return taller_;
  }
  // The task lists in a column of `filas`; the catalogue's button opens
  // the picker.
  void CrearTareas(QBoxLayout* filas, const TNombresListasTareas& nombres) {
    auto* listas = new QVBoxLayout;
    filas->addLayout(listas);
    tareas_.Crear(this, listas, *this->editor_, nombres, [this] { Pintar(); });
    QObject::connect(tareas_.Catalogo, &QToolButton::clicked, this, [this] { ElegirOtraTarea(); });
  }

  void Pintar() {
    this->pintando_ = true;
    CamposCabecera().Pintar(this->editor_->Datos);
    this->campos_.Pintar();
    tareas_.Pintar();
    this->pintando_ = false;
    this->ActualizarBotonAceptar();
  }
  void LeerControles() override {
    CamposCabecera().Leer(this->editor_->Datos);
    this->campos_.Leer();
  }

  QLineEdit *num_pedido_ = nullptr, *fecha_ = nullptr, *horas_ = nullptr, *factura_ = nullptr,
            *anverso_ = nullptr;
  QComboBox* taller_ = nullptr;
  TListasTareasMantto tareas_;
  QPlainTextEdit* notas_ = nullptr;
  std::vector<QWidget*> hojas_;

 private:
  TCamposCabeceraMantto CamposCabecera() const {
    return {num_pedido_, fecha_, horas_, taller_, factura_, anverso_, decimales_, largo_factura_};
  }

  int decimales_, largo_factura_;
};

}  // namespace mantto
