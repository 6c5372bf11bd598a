/*
 * Builds the accident editor and keeps its controls and the record in step. campos_ ties each
 * control to a field of editor_->Datos: Pintar writes the fields to the controls and LeerControles
 * reads them back. So a handler that changes the record first reads the controls, then calls
 * editor_, then paints; without the first step, text just typed would be overwritten by the old
 * value. The constructor makes and binds the controls, and FormShow fills the combos and line
 * lists before the first paint.
 */
#include "app/incidents/forms/form_ed_accidentes.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/calc/calc_datos.h"
#include "app/incidents/forms/form_lineas_accidentes.h"
#include "app/kit/forms/combos_catalogo.h"
#include "common/controles_fecha.h"

namespace incidencias {

namespace {

// Qt separates the filters by ";;" and starts on the first one, here *.jpg.
const char* const kFiltroImagenesAcci =
    "JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;All (*.*)";

}  // namespace

using TD = TEditorAccidentes::TDatos;

TFormEdAccidentes::TFormEdAccidentes(const calc::CalcContext& ctx, int modo, int vehiculo, int accidente,
                                     QWidget* owner)
    : TVentanaEditor(ctx, owner, modo, vehiculo, accidente) {
  setObjectName("FormEdAccidentes");
  setWindowTitle("Editar Accidente");
  resize(785, 560);
  auto* raiz = new QVBoxLayout(this);
  paginas_ = new QTabWidget(this);
  paginas_->setObjectName("PcEdAccidentes");
  raiz->addWidget(paginas_);

  // campos_ keeps pointers to the fields of this object, so it has to stay at the same address as
  // long as the window lives. Its values may be changed freely.
  TD& d = editor_->Datos;
  // The three helpers below create a control by name and bind it to its field in one go, so that a
  // field added to the form cannot be left out of painting and reading.
  auto memo = [&](const char* nombre, QString& campo) {
    QPlainTextEdit* m = MemoDatos(nombre);
    m->setMinimumHeight(48);
    campos_.Memo(m, &campo);
    return m;
  };
  // largo and mayusculas are passed on to campos_; only the invoice sets them, with 12 and true.
  auto texto = [&](const char* nombre, QString& campo, int largo = 0, bool mayusculas = false) {
    QLineEdit* e = EditSuelto(nombre);
    campos_.Texto(e, &campo, largo, mayusculas);
    return e;
  };
  auto fecha = [&](const char* nombre, QDate& campo) {
    QLineEdit* e = EditSuelto(nombre);
    e->setInputMask("99/99/9999;_");
    campos_.Fecha(e, &campo);
    return e;
  };

  // ---- Own vehicle
  auto* propio = new QWidget;
  propio->setObjectName("PnlDatosPropio");
  auto* rejilla = new QGridLayout(propio);
  auto* izquierda = new QFormLayout;
  rejilla->addLayout(izquierda, 0, 0);
  conductor_ = new QComboBox;
  conductor_->setObjectName("CbConductor");
  izquierda->addRow("Conductor", conductor_);
  // activated comes only from the user's own choice, not from setCurrentIndex, so the repaint at
  // the end cannot start this handler again. The repaint is needed because the choice may fill in
  // other fields, such as the driver's data.
  connect(conductor_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    LeerControles();
    editor_->ElegirConductor(conductor_->itemData(i).toInt());
    Pintar();
  });
  izquierda->addRow("Datos Conductor", memo("DbmDatosConductorPro", d.DatosConductor));
  izquierda->addRow("Fecha", fecha("EditFecha", d.Fecha));
  izquierda->addRow("Daños", memo("DbmDanos", d.DanosPro));
  taller_ = new QComboBox;
  taller_->setObjectName("CbTaller");
  izquierda->addRow("Taller", taller_);
  // Works as for the driver: read what is typed, let editor_ apply the workshop's code, then show
  // the outcome.
  connect(taller_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    LeerControles();
    editor_->ElegirTaller(taller_->itemData(i).toInt());
    Pintar();
  });
  auto* derecha = new QFormLayout;
  rejilla->addLayout(derecha, 0, 1);
  derecha->addRow("Descripción", memo("DbmDescripcion", d.Descripcion));
  auto* documento = new QHBoxLayout;
  documento->addWidget(texto("EditAnverso", d.Anverso), 1);
  auto* elegir = new QPushButton("...");
  elegir->setObjectName("BtnSelFicheroA");
  elegir->setToolTip("Seleccionar fichero");
  documento->addWidget(elegir);
  // A cancelled file dialog passes on an empty name; whether it changes anything is up to editor_.
  connect(elegir, &QPushButton::clicked, this, [this] {
    ElegirDocumento(QFileDialog::getOpenFileName(this, QString(), ctx_.estado->CarpetaPrograma + "/Documentos",
                                                 "All (*.*)"));
  });
  derecha->addRow("Documento", documento);
  derecha->addRow("Factura", texto("EditFactura", d.Factura, 12, true));
  // The number fields are made without the helpers because they need their own preparation; they
  // are bound near the end of the constructor, with the combos.
  km_ = EditSuelto("EditKm");
  common::PrepararEditNumero(km_, false, false);
  derecha->addRow("Kilómetros", km_);
  horas_ = EditSuelto("EditHoras");
  common::PrepararEditNumero(horas_, true, false);
  derecha->addRow("Horas", horas_);
  derecha->addRow("Entra Taller", fecha("EditEntraTaller", d.EntraTaller));
  derecha->addRow("Sale Taller", fecha("EditSaleTaller", d.SaleTaller));
  connect(findChild<QLineEdit*>("EditSaleTaller"), &QLineEdit::editingFinished, this, [this] {
    LeerControles();
    editor_->SalirFechaSalida();
  });
  auto* fotos = new QHBoxLayout;
  for (int i = 0; i < kImagenesAccidente; ++i) {
    auto* l = new QLabel;
    l->setObjectName(QStringLiteral("Imagen%1").arg(i + 1));
    l->setToolTip(QStringLiteral("Imagen %1 (Doble Click para Capturar)").arg(i + 1));
    l->setFixedSize(120, 90);
    l->setFrameShape(QFrame::Box);
    l->setScaledContents(true);
    // The labels only show the picture; the double click that captures one reaches the window
    // through this filter.
    l->installEventFilter(this);
    imagenes_[static_cast<std::size_t>(i)] = l;
    fotos->addWidget(l);
  }
  fotos->addStretch();
  rejilla->addLayout(fotos, 1, 0, 1, 2);
  paginas_->addTab(propio, QStringLiteral("Vehículo Própio"));

  // ---- Opposing vehicle
  auto* contrario = new QWidget;
  contrario->setObjectName("PnlDatosContrario");
  auto* c = new QGridLayout(contrario);
  auto* ci = new QFormLayout;
  auto* cd = new QFormLayout;
  c->addLayout(ci, 0, 0);
  c->addLayout(cd, 0, 1);
  ci->addRow("Matrícula", texto("EditMatricula", d.MatriculaCon));
  ci->addRow("Marca", texto("EditMarcaVehiCon", d.MarcaCon));
  ci->addRow("Modelo", texto("EditModeloVehiCon", d.ModeloCon));
  ci->addRow("Propietario", texto("EditPropietarioCon", d.PropietarioCon));
  ci->addRow("Conductor", texto("EditConductorCon", d.ConductorCon));
  ci->addRow("Datos Conductor", memo("DbmDatosConduCon", d.DatosConducCon));
  cd->addRow("Aseguradora", texto("EditAseguradoraCon", d.SeguroCon));
  // Mind the names: EditSeguroCon holds the policy number, PolizaCon, while the insurer,
  // SeguroCon, is in EditAseguradoraCon.
  cd->addRow("Póliza Núm", texto("EditSeguroCon", d.PolizaCon));
  cd->addRow("Comunicado", fecha("EditComunicado", d.Comunicado));
  cd->addRow("Daños", memo("DbmDanosCon", d.DanosAje));
  cd->addRow("Notas", memo("DbmNotas", d.Observaciones));
  paginas_->addTab(contrario, QStringLiteral("Vehículo Contrario"));

  // Only the sheets are made here; FormShow puts the line lists in them, when the accident allows
  // it.
  hojas_ = HojasLineas(
      paginas_,
      {{"Mano de Obra", "Mano de Obra"}, {"Materiales", "Materiales"}, {"Taller externo", "Taller externo"}});
  campos_.Entero(km_, &d.Kilometros);
  campos_.Numero(horas_, &d.Horas, kit::TFormatoNumero::DosSiFraccion);
  // The combos are bound while still empty. Their entries come in FormShow, and painting before
  // that would find no entry for the stored code.
  campos_.Combo(conductor_, &d.Conductor);
  campos_.Combo(taller_, &d.Taller);

  AnadirBotones(raiz, true);
}

TFormEdAccidentes::~TFormEdAccidentes() = default;

// The combos must be filled before Pintar, which selects the stored driver and workshop in them.
void TFormEdAccidentes::FormShow() {
  // These are the object names given to the two data panels in the constructor, and they must
  // match.
  MostrarEditor({"PnlDatosPropio", "PnlDatosContrario"});
  kit::LlenarComboCatalogo(*conductor_, ctx_, "Conductores", "CONDUCTOR");
  kit::LlenarComboCatalogo(*taller_, ctx_, "Talleres", "TALLER");
  km_->setEnabled(editor_->KmHabilitado());
  horas_->setEnabled(editor_->HorasHabilitado());
  // Lines hang from an accident, so the lists need an accident code above 0 or mode 1; otherwise
  // the three sheets stay empty.
  if (editor_->Accidente() > 0 || editor_->Modo() == 1) {
    const TTipoLineasAccidente tipos[] = {TTipoLineasAccidente::ManoObra, TTipoLineasAccidente::Materiales,
                                          TTipoLineasAccidente::TrabajoExterno};
    // The function uses the local tipos by reference, so it may be called only while CrearListas
    // runs. Index i picks both the line type and the sheet, so tipos follows the order of the
    // sheets in hojas_.
    CrearListas(lineas_, hojas_, [&](std::size_t i, std::function<void()> tras, QWidget* hoja) {
      return CrearListaAccidente(ctx_, *editor_, tipos[i], ctx_.estado->RutaConfigIni(), std::move(tras),
                                 hoja);
    });
  }
  Pintar();
  // Done last, once everything is painted, so that in mode 3 the window opens with the keyboard on
  // Cancel and not on a field.
  if (editor_->Modo() == 3) BtnCancelar()->setFocus();
}

// pintando_ is up while the fields are written, which marks those changes as the program's and not
// the user's. The Accept button is brought up to date after it is lowered, on the final values.
void TFormEdAccidentes::Pintar() {
  pintando_ = true;
  campos_.Pintar();
  // Pictures are not among the bound controls, so they are painted by hand; an empty path clears
  // the label.
  for (int i = 0; i < kImagenesAccidente; ++i) {
    const QString fichero = editor_->ImagenMostrada(i);
    imagenes_[static_cast<std::size_t>(i)]->setPixmap(fichero.isEmpty() ? QPixmap() : QPixmap(fichero));
  }
  pintando_ = false;
  ActualizarBotonAceptar();
}

// The controls are read first because Pintar rewrites them all. If editor_ turns the file down
// nothing is repainted, but what was typed is already in the record.
void TFormEdAccidentes::ElegirImagen(int ranura, const QString& fichero) {
  LeerControles();
  if (editor_->ElegirImagen(ranura, fichero)) Pintar();
}

void TFormEdAccidentes::ElegirDocumento(const QString& fichero) {
  LeerControles();
  if (editor_->ElegirAnverso(fichero)) Pintar();
}

// Pictures can be captured only while the data may be edited; otherwise the double click goes to
// the base class like any other event. A capture ends the event even if the file dialog was
// cancelled.
bool TFormEdAccidentes::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::MouseButtonDblClick && editor_->DatosHabilitados()) {
    for (int i = 0; i < kImagenesAccidente; ++i) {
      if (objeto == imagenes_[static_cast<std::size_t>(i)]) {
        ElegirImagen(i, QFileDialog::getOpenFileName(this, QStringLiteral("Capturar Imágenes"),
                                                     ctx_.estado->RutaImagenes(), kFiltroImagenesAcci));
        return true;
      }
    }
  }
  return tFormBase::eventFilter(objeto, evento);
}

}  // namespace incidencias
